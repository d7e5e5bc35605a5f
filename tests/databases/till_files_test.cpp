// The voucher-number file and the audit logs, byte for byte.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "databases/audit_log.h"
#include "databases/tosnro.h"
#include "databases/tq1db.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_dir.h"

namespace {

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
// Where the difference matters, use exists.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // when the caller goes on. Earlier content is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

bool exists(const char* path)
{
    return ::access(path, F_OK) == 0;
}

// Each test runs in a fresh directory, as the till runs in the shop's one.
class TillFiles : public ::testing::Test {
 protected:
    void SetUp() override
    {
        // A failed ASSERT inside a helper leaves just that helper. The wrapper macro stops SetUp
        // too, so no test writes its files into the wrong directory.
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_tillfiles"));
        ASSERT_NO_FATAL_FAILURE(dir_.enter());
        day_log_switch = sale_log_switch = line_log_switch = '1';
        voucher_file_switch = '1';
        // The hook and the buffers are globals. A hook or a record left by another test would
        // change what is written here.
        tosnro_before_rename = nullptr;
        std::memset(&day_buffer, 0, sizeof day_buffer);
        std::memset(&sale_header_buffer, 0, sizeof sale_header_buffer);
        std::memset(&sale_line_buffer, 0, sizeof sale_line_buffer);
    }
    ScratchDir dir_;
};

TEST_F(TillFiles, DayLogLinesMatchGolden)
{
    mpv& d = day_buffer;
    d.kassapaiva = 19960305;
    std::strcpy(d.opened_by, "0");
    d.opened_date = 19960305;
    d.opened_time = 815;
    d.opening_float = 50000;
    d.first_voucher = 1201;
    d.last_voucher = 1235;
    std::strcpy(d.cashier_code, "0");
    write_day_log();
    // The same buffer is closed and logged again, so the file holds two lines: one of the open day
    // and one with the closing fields, a negative number and a letter outside ASCII.
    std::strcpy(d.closed_by, "2");
    d.closed_date = 19960306;
    d.closed_time = 1802;
    d.last_voucher = -7;
    std::strcpy(d.cashier_code, "Ö");
    write_day_log();
    EXPECT_TRUE(tqtest::matches_golden("pvm_rec.log", slurp("pvm_rec.log")));
}

TEST_F(TillFiles, SaleLogLinesMatchGolden)
{
    myy& h = sale_header_buffer;
    h.myynti_nro = 1235;
    h.myynti_tapahtuma = 1;
    h.cash_day = 19960305;
    h.time_hhmm = 1015;
    std::strcpy(h.seller_code, "1");
    std::strcpy(h.cashier_code, "1");
    std::strcpy(h.slot[0].method_code, "KÄTE");
    h.slot[0].amount = 3000;
    h.total = 3000;
    h.received = 5000;
    h.change_given = 2000;
    h.retail_sum = 4000;  // not logged
    h.net_total = 2460;   // not logged
    write_sale_log();
    // Nothing but the margin differs between the first two lines, so the golden file shows where
    // it is logged.
    h.margin = 900;
    write_sale_log();

    // A second name for the same global buffer as h. It has to be cleared, or amounts of the first
    // sale would appear in the third line.
    myy& c = sale_header_buffer;
    std::memset(&c, 0, sizeof c);
    c.myynti_nro = 1236;
    c.myynti_tapahtuma = 10;
    c.cash_day = 19960305;
    c.time_hhmm = 1102;
    c.manual_total = -1230;
    std::strcpy(c.seller_code, "12");
    std::strcpy(c.cashier_code, "3");
    std::strcpy(c.slot[0].method_code, "KÄTE");
    std::strcpy(c.slot[1].method_code, "PANK");
    std::strcpy(c.slot[2].method_code, "LASK");
    c.slot[0].amount = -1230;
    c.slot[1].amount = -20000;
    c.slot[2].amount = -30000;
    // The sum of the three slots: -1230 - 20000 - 30000 = -51230. Each slot is filled so that all
    // of them show in the line, with negative amounts.
    c.total = -51230;
    c.rounding = 4;
    c.received = -1230;
    c.margin = -900;
    c.paid_amount = 777;  // not logged
    write_sale_log();
    EXPECT_TRUE(tqtest::matches_golden("myy_rec.log", slurp("myy_rec.log")));
}

TEST_F(TillFiles, LineLogQuotesTextsUnescaped)
{
    tuo& t = sale_line_buffer;
    std::strcpy(t.product_code, "1001");
    t.myynti_nro = 1235;
    std::strcpy(t.seller_code, "1");
    std::strcpy(t.product_name, "Kahvi 500 g");
    t.quantity = 3;
    t.unit_price = 1000;
    t.line_total = 3000;
    t.cash_day = 19960305;
    t.unit_cost = 700;  // not logged
    write_line_log();
    std::memset(&t, 0, sizeof t);
    // One backslash followed by VAPAA; the doubling belongs to the C++ literal. The log has to
    // show the single one.
    std::strcpy(t.product_code, "\\VAPAA");
    t.myynti_nro = 1236;
    std::strcpy(t.seller_code, "12");
    // A comma, quotes and letters outside ASCII all go into the log as they are, inside the
    // field's own quotes.
    std::strcpy(t.product_name, "Lahja, \"iso\" ÅÄÖ");
    t.quantity = -1;
    t.unit_price = -500;
    t.line_total = -500;
    t.cash_day = 19960305;
    t.eri_day = 19960305;
    write_line_log();
    EXPECT_TRUE(tqtest::matches_golden("tuo_rec.log", slurp("tuo_rec.log")));
}

TEST_F(TillFiles, TextFieldWithoutTerminatorStopsAtItsWidth)
{
    tuo& t = sale_line_buffer;
    // Both texts fill their fields to the last byte, 10 and 31 characters. The writer has to stop
    // at the width and must not run on into the next field.
    std::memset(t.product_code, 'A', sizeof t.product_code);  // no NUL
    std::memset(t.product_name, 'B', sizeof t.product_name);  // no NUL
    write_line_log();
    EXPECT_EQ(slurp("tuo_rec.log"),
              "\"AAAAAAAAAA\",0,\"\",\"" + std::string(31, 'B') + "\",0,0,0,0,0\n");
}

TEST_F(TillFiles, SwitchesDecideWhichFilesAreWritten)
{
    struct Case {
        // The two kinds of switch have opposite defaults: a log is written for '1' alone, while
        // the voucher file is left out for '0' and still written for 'x'.
        char day, sale, line, voucher;
        bool pvm, myy, tuo, tosnro;
    } cases[] = {
        {'0', '0', '0', '1', false, false, false, true},  // no option string
        {'1', '1', '1', '1', true, true, true, true},     // "111"
        {'1', '1', '1', '0', true, true, true, false},    // "11110"
        {'S', '2', '0', 'x', false, false, false, true},  // only '1' switches a log on
    };
    for (const Case& c : cases) {
        // Files left by the previous case would make the exists checks pass, so all four are
        // removed first.
        for (const char* f : {"pvm_rec.log", "myy_rec.log", "tuo_rec.log", "tosnro.log"})
            ::unlink(f);
        day_log_switch = c.day;
        sale_log_switch = c.sale;
        line_log_switch = c.line;
        voucher_file_switch = c.voucher;
        // The writers return 0 whether the switch is on or off, so what was written is judged by
        // the files alone.
        EXPECT_EQ(write_day_log(), 0);
        EXPECT_EQ(write_sale_log(), 0);
        EXPECT_EQ(write_line_log(), 0);
        EXPECT_EQ(save_voucher_number(), 0);
        EXPECT_EQ(exists("pvm_rec.log"), c.pvm) << c.day;
        EXPECT_EQ(exists("myy_rec.log"), c.myy) << c.sale;
        EXPECT_EQ(exists("tuo_rec.log"), c.tuo) << c.line;
        EXPECT_EQ(exists("tosnro.log"), c.tosnro) << c.voucher;
    }
}

TEST_F(TillFiles, VoucherFileHoldsOneLineAndIsReplaced)
{
    sale_header_buffer.myynti_nro = 1234;
    save_voucher_number();
    // The second number replaces the first instead of being added below it, and the temporary file
    // is gone once the save is done.
    sale_header_buffer.myynti_nro = 1235;
    save_voucher_number();
    EXPECT_TRUE(tqtest::matches_golden("tosnro.log", slurp("tosnro.log")));
    EXPECT_FALSE(exists("tosnro.log.tmp"));
    EXPECT_EQ(read_voucher_number_file(), 1235);

    // 0 is a real number here and must be read back as 0, which keeps it apart from the -1 given
    // for a missing file.
    sale_header_buffer.myynti_nro = 0;
    save_voucher_number();
    EXPECT_EQ(slurp("tosnro.log"), "0\n");
    EXPECT_EQ(read_voucher_number_file(), 0);

    sale_header_buffer.myynti_nro = -42;
    save_voucher_number();
    EXPECT_EQ(slurp("tosnro.log"), "-42\n");
    EXPECT_EQ(read_voucher_number_file(), -42);
}

TEST_F(TillFiles, VoucherFileReaderIsBounded)
{
    struct Case {
        // The result -1 stands for no usable number. Reading stops at the first character that is
        // not a digit, so "12x4" gives 12 and "abc" gives 0, but a line without its end or a value
        // beyond 32 bits gives -1.
        const char* bytes;  // nullptr: no file
        int32_t expected;
    } cases[] = {
        {nullptr, -1},
        {"", -1},
        {"1235", -1},  // no line end: counted as missing
        {"1235\n", 1235},
        {"1235\r\n", 1235},  // a DOS file
        {"  77\n", 77},
        {"12x4\n", 12},
        {"abc\n", 0},
        {"\n", 0},
        {"2147483647\n", 2147483647},
        {"-2147483648\n", INT32_MIN},
        {"2147483648\n", -1},  // does not fit: no number
        {"99999999999\n", -1},
        {"123456789012345\n", -1},
        {"500\n600\n", 500},  // only the first line counts
    };
    for (const Case& c : cases) {
        ::unlink("tosnro.log");
        if (c.bytes)
            put("tosnro.log", c.bytes);
        EXPECT_EQ(read_voucher_number_file(), c.expected) << (c.bytes ? c.bytes : "(missing)");
    }
    // No number in a FIFO (which must not block), a device or a directory.
    ::unlink("tosnro.log");
    // Opening a FIFO for reading normally waits for a writer. There is none here, so a reader that
    // waited would hang the test.
    ASSERT_EQ(::mkfifo("tosnro.log", 0644), 0);
    EXPECT_EQ(read_voucher_number_file(), -1);
    ::unlink("tosnro.log");
    // This device gives zero bytes without end and so no line end, which a reader looking for one
    // without a limit would follow forever.
    ASSERT_EQ(::symlink("/dev/zero", "tosnro.log"), 0);
    EXPECT_EQ(read_voucher_number_file(), -1);
    ::unlink("tosnro.log");
    ASSERT_EQ(::mkdir("tosnro.log", 0755), 0);
    EXPECT_EQ(read_voucher_number_file(), -1);
    ::rmdir("tosnro.log");
}

TEST_F(TillFiles, CrashBeforeRenameLeavesTheOldNumber)
{
    sale_header_buffer.myynti_nro = 41;
    save_voucher_number();

    // The crash has to end a real process, so a child does the second save in the same directory
    // and the parent looks at the files afterwards.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Set in the child after the fork, so the parent's hook stays empty and its later save
        // goes through. It runs when the temporary file is written but not yet renamed.
        tosnro_before_rename = [] { ::kill(::getpid(), SIGKILL); };
        sale_header_buffer.myynti_nro = 42;
        save_voucher_number();
        ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Ending by signal shows that the hook really ran. Had the save gone through, the child would
    // have left by _exit with code 0.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(slurp("tosnro.log"), "41\n");
    EXPECT_EQ(read_voucher_number_file(), 41);
    EXPECT_EQ(slurp("tosnro.log.tmp"), "42\n");  // the synced, unrenamed temporary

    // The next sale replaces both.
    sale_header_buffer.myynti_nro = 43;
    // The temporary file left by the crash, holding 42, does not stand in the way: it is written
    // over and renamed as usual.
    save_voucher_number();
    EXPECT_EQ(read_voucher_number_file(), 43);
    EXPECT_FALSE(exists("tosnro.log.tmp"));
}

TEST_F(TillFiles, FilesThatCannotBeOpenedAreSkippedSilently)
{
    sale_header_buffer.myynti_nro = 7;
    save_voucher_number();
    // Directories in the way make every open fail, also for root.
    ASSERT_EQ(::mkdir("tosnro.log.tmp", 0755), 0);
    ASSERT_EQ(::mkdir("pvm_rec.log", 0755), 0);
    sale_header_buffer.myynti_nro = 8;
    // Saving returns 0 although nothing could be written, so the sale is not held up. The old
    // number, 7, stays readable because the failure comes before the rename.
    EXPECT_EQ(save_voucher_number(), 0);
    EXPECT_EQ(write_day_log(), 0);
    EXPECT_EQ(read_voucher_number_file(), 7);
}

}  // namespace
