/*
 * Checks how an output name becomes a printer device, a spool command or a plain file, and what
 * bytes arrive there. Device names are looked up in TQ_ environment variables, with a .prn file in
 * the current directory when none is set. Output is opened with open_output, written with stdio
 * and ended with close_output, whose result also tells whether a spool command succeeded. The
 * status tests go through a replaceable provider, which is global and is reset after each test.
 */
#include "common/printer.h"
#include "tests/common/common_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read in binary so that CR LF and code page bytes are compared as they are. A file that cannot be
// opened gives an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tests work inside a scratch directory because default device files are created with relative
// names. The variables are cleared before each test, which also removes what an earlier test set.
class Printers : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_printer"));
        ASSERT_NO_FATAL_FAILURE(dir_.enter());
        for (const char* v : {"TQ_PRN", "TQ_LPT1", "TQ_LPT2", "TQ_COM1", "TQ_COM2"})
            unsetenv(v);
    }
    void TearDown() override { set_printer_status_provider(nullptr); }
    ScratchDir dir_;
};

TEST_F(Printers, ResolveDeviceNames)
{
    printer_target t;
    ASSERT_TRUE(resolve_printer("PRN", &t));
    EXPECT_EQ(t.kind, PRINTER_PATH);
    EXPECT_EQ(t.path, "PRN.prn");
    ASSERT_TRUE(resolve_printer("lpt2", &t));
    EXPECT_EQ(t.device, "LPT2");
    EXPECT_EQ(t.path, "LPT2.prn");
    ASSERT_TRUE(resolve_printer("lpt2:", &t));  // the DOS spelling
    EXPECT_EQ(t.device, "LPT2");

    // Names in all capitals or all small letters are known, but mixed case is not, and at most one
    // colon may follow the name directly.
    for (const char* other :
         {"Lpt1", "LPT3", "PRNLISTA.TXT", "COMX", "", "lista.txt", "LPT1::", ":", "PRN :"})
        EXPECT_FALSE(resolve_printer(other, &t)) << other;

    // A leading '|' makes the value a command, split at blanks into arguments. The two blanks
    // after kuitti must not produce an empty argument.
    setenv("TQ_LPT1", "|lp -d kuitti  -o raw", 1);
    ASSERT_TRUE(resolve_printer("LPT1", &t));
    EXPECT_EQ(t.kind, PRINTER_COMMAND);
    EXPECT_EQ(t.argv, (std::vector<std::string>{"lp", "-d", "kuitti", "-o", "raw"}));

    setenv("TQ_COM1", "/dev/ttyS0", 1);
    ASSERT_TRUE(resolve_printer("com1", &t));
    EXPECT_EQ(t.kind, PRINTER_PATH);
    EXPECT_EQ(t.path, "/dev/ttyS0");
}

TEST_F(Printers, DeviceFileGetsRawBytesAndCrLfAppended)
{
    // The second round also opens with "w", yet the file ends up with both copies: a device is
    // appended to, never truncated. The third argument asks for UTF-8, but a device still gets the
    // raw byte 0x8E.
    for (int round = 0; round < 2; ++round) {
        FILE* f = open_output("PRN", "w", true);
        ASSERT_NE(f, nullptr);
        std::fputs("K\x8eTE\nrivi\n\x0c", f);
        EXPECT_EQ(close_output(f), 0);
    }
    EXPECT_EQ(slurp("PRN.prn"),
              "K\x8eTE\r\nrivi\r\n\x0c"
              "K\x8eTE\r\nrivi\r\n\x0c");
}

TEST_F(Printers, PlainFileUtf8AndModes)
{
    // For a plain file the third argument does matter: true turns 0x8E into the two bytes C3 84,
    // false writes it unchanged. Line ends stay a single LF, and "w" truncates.
    FILE* f = open_output("lista.txt", "w", true);
    ASSERT_NE(f, nullptr);
    std::fputs("K\x8eTE\n", f);
    ASSERT_EQ(close_output(f), 0);
    EXPECT_EQ(slurp("lista.txt"), "K\xc3\x84TE\n");

    f = open_output("lista.txt", "a", false);
    std::fputs("\x8e\n", f);
    close_output(f);
    EXPECT_EQ(slurp("lista.txt"), "K\xc3\x84TE\n\x8e\n");

    f = open_output("lista.txt", "w", false);
    std::fputs("x\n", f);
    close_output(f);
    EXPECT_EQ(slurp("lista.txt"), "x\n");

    ASSERT_EQ(mkdir("hakemisto", 0755), 0);
    EXPECT_EQ(open_output("hakemisto", "w", true), nullptr);
    EXPECT_EQ(open_output("hakemisto", "a", true), nullptr);
}

TEST_F(Printers, SpoolCommandGetsArgumentsWithoutShell)
{
    // tee writes its input to the file named by its argument; a shell would
    // have split the name at ';' and run the rest.
    setenv("TQ_LPT2", "|tee out;touch\tinjected", 1);
    FILE* f = open_output("LPT2", "w", false);
    ASSERT_NE(f, nullptr);
    std::fputs("a\nb\n", f);
    // The command must have finished when close_output returns, since its files are read straight
    // away.
    EXPECT_EQ(close_output(f), 0);
    EXPECT_EQ(slurp("out;touch"), "a\r\nb\r\n");
    EXPECT_EQ(slurp("injected"), "a\r\nb\r\n");  // second file argument of tee, not a command
    EXPECT_NE(access("out", F_OK), 0);

    setenv("TQ_LPT2", "|false", 1);
    f = open_output("LPT2", "w", false);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(close_output(f), 0);  // a failed spool is not success

    setenv("TQ_LPT2", "|tq-no-such-spooler", 1);
    f = open_output("LPT2", "w", false);
    // A command that cannot be started may be noticed at open or only at close; either is
    // accepted, but not a success from both.
    if (f != nullptr) {
        EXPECT_NE(close_output(f), 0);
    }
}

TEST_F(Printers, TargetStatus)
{
    EXPECT_EQ(printer_target_status("PRN"), 0);  // file in a writable directory
    EXPECT_EQ(printer_target_status("lista.txt"), -1);

    setenv("TQ_LPT1", "|lp -d kuitti", 1);
    EXPECT_EQ(printer_target_status("LPT1"), 0);
    setenv("TQ_LPT1", "/nonexistent-dir/lp0", 1);
    EXPECT_EQ(printer_target_status("LPT1"), PRINTER_NOT_INSTALLED);
    ASSERT_EQ(mkdir("lp", 0755), 0);
    setenv("TQ_LPT1", "lp", 1);
    EXPECT_EQ(printer_target_status("LPT1"), PRINTER_NOT_INSTALLED);
    setenv("TQ_LPT1", "/dev/null", 1);  // a node whose status cannot be read counts as ready
    EXPECT_EQ(printer_target_status("LPT1"), 0);
}

// Stands in for the hardware and knows the devices only in capitals. The "lpt1" query below still
// gets 0x28, so the name must be normalised before the provider is asked.
int fake_status(const char* device)
{
    std::string d = device;
    if (d == "LPT1")
        return 0x28;
    if (d == "LPT2")
        return 0x90;  // selected, not busy: no trouble
    return 0;
}

TEST_F(Printers, BiosNumbersAndFakeProvider)
{
    set_printer_status_provider(fake_status);
    EXPECT_EQ(printer_status(0), 0x28);
    EXPECT_EQ(printer_status(1), 0);
    // The fake would answer 0 for any other device, so this result does not come from it. Numbers
    // outside 0 to 2 give -1.
    EXPECT_EQ(printer_status(2), PRINTER_NOT_INSTALLED);
    EXPECT_EQ(printer_status(3), -1);
    EXPECT_EQ(printer_status(-1), -1);
    EXPECT_EQ(printer_target_status("lpt1"), 0x28);
}

}  // namespace
