// The designer library against the name table, the voucher proposal and the
// default payment methods.
#include "tests/till/till_fixture.h"

#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/memfile.h"
#include "till/names.h"
#include "till/sales_form.h"
#include "till/startup.h"
#include "tests/support/library_check.h"
#include "tests/support/drop_database.h"

namespace tilltest {
namespace {

TEST(DesignerLibrary, PassesTheLibraryCheck)
{
    // The check gets its input through this struct, so every list is filled in before
    // check_library runs. The run-time lists and the menu's help keys are spelled out by hand and
    // have to be kept in step with the code that makes them.
    tqtest::LibraryCheck check;
    check.library = TQ_DATA_DIR "/tq1.dlb";
    check.tables = {tq1_names};
    check.help_file = TQ_DATA_DIR "/tq10.hlp";
    check.choice_file = TQ_DATA_DIR "/tq10.cho";
    check.forms = {"tq10_fm", "tq11_fm", "tq12_fm", "tmenu_fm", "tq19_fm"};
    check.memory_lists = {"*MYYJAT", "*MAKSUTAVAT"};  // built from tq7db at start-up
    // The menu bar is built in code.
    check.code_help_keys = {"*VALIKKO", "*MYYNTI",      "*UUSIKUITTI", "*SUORITUS", "*MITATOI",
                            "*OTTO",    "*ARKISTOINTI", "*TIEDOITUS",  "*POIS"};
    check.every_input_has_help = true;
    // The fields of these forms each show their own hint on the status row;
    // the keys stand on the form's last line.
    check.keys_inside = {"tq10_fm", "tq11_fm", "tq12_fm", "tmenu_fm", "tq19_fm"};
    tqtest::check_library(check);
}

TEST(DesignerLibrary, SalesFormLoadsOverItsBuffer)
{
    // This is a plain TEST without the Shop fixture, so it starts and stops the kit itself and
    // opens no database.
    kit::test::start_headless(25, 80, set_type_alignment);
    kit::Library* lib = kit::open_library(TQ_DATA_DIR "/tq1.dlb");
    ASSERT_NE(lib, nullptr);
    kit::Form* f =
        kit::load_form(lib, "tq10_fm", &sale_form, &sale_form_data_layout, tq1_names, nullptr);
    ASSERT_NE(f, nullptr) << kit::library_error();
    for (const char* name :
         {"myyja_koodi", "myyja_nimi", "kassa_koodi", "kassa_nimi", "yhteishinta", "myynti_sr",
          "tuotekoodi", "kpl", "ahinta", "maksutavat_sr", "ero_mk", "yhteensa_mk", "saatu_mk",
          "takaisin_mk", "alv_pros"})
        EXPECT_NE(kit::form_item(f, name), nullptr) << name;
    kit::Field* rows = kit::form_item(f, "myynti_sr");
    // The row counts stand both in the library and in C++ constants; this ties the two, so
    // changing one alone fails here.
    EXPECT_EQ(kit::region_capacity(rows), SALE_ROWS);
    EXPECT_EQ(kit::region_column_count(rows), 5);
    EXPECT_EQ(kit::region_capacity(kit::form_item(f, "maksutavat_sr")), PAYMENT_ROWS);
    kit::form_free(f);
    kit::close_library(lib);
    kit::test::stop();
}

class Voucher : public Shop {};

TEST_F(Voucher, ProposalTable)
{
    struct Case {
        int32_t first, last;
        std::vector<int32_t> headers;
        int32_t expected;
    };
    // The expected number is the largest of the day's first voucher, its last voucher plus one and
    // the highest stored header plus one. For {1, 57, {60}} that is max(1, 58, 61) = 61; for
    // {1000, 0, {600}} the first voucher wins over 601.
    const Case cases[] = {
        {1, 0, {}, 1},   {1, 57, {60}, 61},          {1000, 0, {600}, 1000},
        {1, 57, {}, 58}, {100, 250, {12, 251}, 252},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty tq1db, or the days and headers of the case before would
        // count too. The databases are closed before the drop, and all three are opened again
        // together.
        engine::close();
        drop_database("tq1db");
        ASSERT_EQ(engine::create_database("tq1db", nullptr), 0);
        ASSERT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);
        // The headers may belong to an earlier, closed day.
        day(19960101, false);
        for (int32_t h : c.headers)
            header(h);
        day(TODAY, true, c.first, c.last);
        int32_t voucher = 0;
        char date[12] = {};
        EXPECT_EQ(check_open_day(&voucher, date), 1);
        EXPECT_EQ(voucher, c.expected) << "first " << c.first << " last " << c.last;
        EXPECT_STREQ(date, "05.03.1996");
    }
}

// The opening takes first voucher numbers of nine digits (a year and a
// running number): the sales form shows them whole.
TEST_F(Voucher, NineDigitNumberIsShownOnTheSalesForm)
{
    basic_shop();
    // With last voucher 0 the day has used no number yet, so the first voucher itself is proposed.
    day(TODAY, true, 199600001, 0);
    start_kit();
    // Keys and checks are queued here and consumed once run_till starts; the check runs at the
    // wait after 'M', before Esc leaves the form.
    kit::test::key('M');
    kit::test::at_wait([] {
        EXPECT_EQ(sale_form.voucher, 199600001);
        EXPECT_NE(kit::test::row(3).find("Tosite: 199600001"), std::string::npos)
            << kit::test::row(3);
    });
    kit::test::key(kit::K_ESC);
    kit::test::key('Q');
    kit::test::key('e');
    EXPECT_EQ(run_till(), 0);
}

TEST(DefaultPayments, SecondMethodFromTheSettings)
{
    kit::test::start_headless(25, 80, set_type_alignment);
    // No row gives PANK, a key without a value gives an empty method, extra spaces are skipped,
    // and LUOTTO is cut to the four characters LUOT.
    const struct {
        const char* row;
        const char* expected;
    } cases[] = {
        {nullptr, "PANK"},
        {"MTAPA2 LUOTTO", "LUOT"},
        {"MTAPA2", ""},
        {"MTAPA2  LASK", "LASK"},
    };
    for (const auto& c : cases) {
        tq10_clist_mfp = kit::mf_create(4, 40);
        kit::mf_put_row(tq10_clist_mfp, 0, "*OLETUSARVOT");
        if (c.row)
            kit::mf_put_row(tq10_clist_mfp, 1, c.row);
        payment_row rows[PAYMENT_ROWS];
        // Filled with junk so that a method or amount left unset by the call shows up in the
        // checks below.
        std::memset(rows, 'x', sizeof rows);
        EXPECT_EQ(set_default_payments(rows, nullptr), 1);
        EXPECT_STREQ(rows[0].method, "KÄTE");
        EXPECT_STREQ(rows[1].method, c.expected) << (c.row ? c.row : "(no key)");
        EXPECT_STREQ(rows[2].method, "");
        // The unary plus hands the macro a plain value instead of a reference to the struct
        // member.
        for (const payment_row& r : rows)
            EXPECT_EQ(+r.amount, 0);
        kit::mf_free(tq10_clist_mfp);
        // The list is a global, so the pointer is cleared to keep later code from reaching the
        // freed list.
        tq10_clist_mfp = nullptr;
    }
    kit::test::stop();
}

}  // namespace
}  // namespace tilltest
