// "UUSIKUITTI" in the running till: reprints by receipt number (golden
// printouts), numbers that name no sale, the buttons of documents this till
// does not print, and the form after a sale.
#include <filesystem>

#include "kit/form.h"
#include "till/reprint.h"
#include "tests/till/stored_shop.h"
#include "tests/support/drop_database.h"

namespace tilltest {
namespace {

using kit::test::at_wait;
using kit::test::key;

TEST(TransactionTypeName, EveryStoredType)
{
    const struct {
        int type;
        const char* name;
        int result;
    } cases[] = {
        {1, "MYYNTI  ", 1}, {2, "SUORITUS", 1}, {4, "PANO    ", 1}, {5, "OTTO    ", 1},
        {10, "KORJAUS", 1}, {11, "KORJAUS", 1}, {3, "????????", 0}, {0, "????????", 0},
    };
    for (const auto& c : cases) {
        char text[9] = "xxxxxxxx";
        EXPECT_EQ(transaction_type_name(c.type, text), c.result) << c.type;
        EXPECT_STREQ(text, c.name) << c.type;
    }
}

class Reprint : public StoredShop {};

TEST_F(Reprint, ByNumberAsReceiptOrInvoice)
{
    const struct {
        const char* number;
        const char* button;  // Enter: the first button; a digit: its button
        const char* golden;
        bool invoice;
    } cases[] = {
        {"101", "\r", "reprint_receipt.prn", false},
        {"103", "2", "reprint_invoice.prn", true},
        // A card sale wants an invoice and a copy; the reprint is the one
        // receipt asked for.
        {"105", "1", "reprint_card.prn", false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("lpt1.out");
        std::filesystem::remove("prn.out");
        start_kit();
        play({"U", c.number, "\r", c.button, "Q", "e"});
        EXPECT_EQ(run_till(), 0) << c.number;
        std::string printed = c.invoice ? invoices() : receipts();
        EXPECT_EQ(file(c.invoice ? "lpt1.out" : "prn.out"), "") << c.number;
        EXPECT_TRUE(tqtest::matches_golden(c.golden, printed)) << c.number;
        EXPECT_EQ(kit::test::keys_left(), 0) << c.number;
    }
}

TEST_F(Reprint, NumberWithoutASaleIsRefusedAndTheFormStays)
{
    start_kit();
    play({"U", "150", "\r"});
    at_wait([] {
        EXPECT_EQ(std::string(kit::error_text()), "Kuitti nro ei löydy");
        EXPECT_STREQ(kit::form_name(kit::form_current()), "tmenu_fm");
        EXPECT_STREQ(kit::item_name(kit::form_current_cell(kit::form_current())), "kuitti_nro");
    });
    play({"\r"});  // refused again; then away without printing
    key(kit::K_ESC);
    at_wait([] { EXPECT_EQ(kit::form_current(), nullptr); });
    play({"Q", "e"});
    int beeps_before = kit::test::beeps();
    EXPECT_EQ(run_till(), 0);
    EXPECT_GE(kit::test::beeps() - beeps_before, 2);
    EXPECT_FALSE(std::filesystem::exists("lpt1.out"));
    EXPECT_FALSE(std::filesystem::exists("prn.out"));
}

// With no sale stored the proposal names none: a print button reached
// without the field's check (a mouse click) prints nothing either.
TEST_F(Reprint, PrintButtonsWithoutAFoundSalePrintNothing)
{
    engine::close();
    drop_database("tq1db");
    ASSERT_EQ(engine::create_database("tq1db", nullptr), 0);
    ASSERT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);
    day(TODAY, true, 1, 0);
    start_kit();
    play({"U"});
    at_wait([] {
        kit::Form* f = kit::form_current();
        ASSERT_STREQ(kit::form_name(f), "tmenu_fm");
        EXPECT_EQ(kit::form_long(f, "kuitti_nro"), 0);
        for (auto button : {tm_kuitti, tm_lasku}) {
            button(f);
            EXPECT_EQ(std::string(kit::error_text()), "Kuitti nro ei löydy");
            EXPECT_EQ(kit::form_next_action(f), kit::AC_CONTINUE);
        }
    });
    key(kit::K_ESC);
    play({"Q", "e"});
    EXPECT_EQ(run_till(), 0);
    EXPECT_FALSE(std::filesystem::exists("lpt1.out"));
    EXPECT_FALSE(std::filesystem::exists("prn.out"));
}

TEST_F(Reprint, ButtonsOfDocumentsNotPrinted)
{
    start_kit();
    // 5 to 8: a note each, the form stays.
    play({"U", "\r"});
    for (const char* button : {"5", "6", "7", "8"}) {
        play({button});
        answer(kit::K_ENTER);
    }
    // 3 and 4: the note of this version, then the form ends; OK ends it.
    play({"3"});
    answer(kit::K_ENTER);
    play({"U", "\r", "4"});
    answer(kit::K_ENTER);
    play({"U", "\r", "O"});
    answer('Q');
    answer('e');
    EXPECT_EQ(run_till(), 0);
    ASSERT_EQ(shown().size(), 8u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shown()[i].message, "Ei toistaiseksi käytössä, paina [enter]") << i;
        EXPECT_NE(shown()[i].screen.find("Kuitti nro:"), std::string::npos) << i;
    }
    for (int i : {4, 5})
        EXPECT_EQ(shown()[i].message, "Ei käytössä tässä versiossa") << i;
    // After 4 and after OK the menu bar waits, the form is gone.
    for (int i : {6, 7})
        EXPECT_EQ(shown()[i].screen.find("Kuitti nro:"), std::string::npos) << i;
    EXPECT_FALSE(std::filesystem::exists("lpt1.out"));
    EXPECT_FALSE(std::filesystem::exists("prn.out"));
}

TEST_F(Reprint, AfterASaleTheFormProposesItAndTheSalesFormIsClearedAfter)
{
    product("1001", "", "Kahvi Aamu Paahto 500 g", 450);
    start_kit();
    play({"M", "\r", "1001", "\r"});
    key(kit::K_F10);
    play({"U"});
    at_wait([] {
        EXPECT_EQ(kit::form_long(kit::form_current(), "kuitti_nro"), 112);
        EXPECT_TRUE(tqtest::screen_matches_golden("tmenu_fm.screen"));
    });
    key(kit::K_ESC);
    at_wait([] {
        EXPECT_EQ(sale_form.rows[0].code[0], '\0');
        EXPECT_EQ(sale_form.total, 0);
        EXPECT_EQ(sale_form.voucher, 113);
    });
    play({"Q", "e"});
    EXPECT_EQ(run_till(), 0);
}

// The last voucher used may be a cash posting or a payment, not a sale.
TEST_F(Reprint, AfterACashPostingTheFormProposesIt)
{
    product("1001", "", "Kahvi Aamu Paahto 500 g", 450);
    start_kit();
    play({"M", "\r", "1001", "\r"});
    key(kit::K_F10);
    play({"O", "\r", "\r", "1", "\r", "20"});
    key(kit::K_F10);
    play({"U"});
    at_wait([] {
        EXPECT_EQ(kit::form_long(kit::form_current(), "kuitti_nro"), 113) << kit::test::dump_utf8();
    });
    key(kit::K_ESC);
    play({"Q", "e"});
    EXPECT_EQ(run_till(), 0);
}

}  // namespace
}  // namespace tilltest
