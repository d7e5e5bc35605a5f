// The till's menu bar and its sales form, keyed as a cashier would, against
// their golden screens.
#include "tests/till/till_fixture.h"

#include "tests/support/golden.h"

namespace tilltest {
namespace {

using kit::test::at_wait;
using kit::test::key;
using kit::test::type;

class Screens : public Shop {
 protected:
    void SetUp() override
    {
        Shop::SetUp();
        basic_shop();
        product("1001", "6400000000123", "Ruisleipä 500 g", 329);
        product("2001", "6400000000246", "Tiskiharja", 1290);
        day(TODAY, true, 1, 0);
        start_kit();
    }
    // Code, quantity (Enter keeps 1) and the unit price as proposed.
    static void sale_row(const char* code, const char* quantity)
    {
        type(code);
        key(kit::K_ENTER);
        type(quantity);
        key(kit::K_ENTER);
        key(kit::K_ENTER);
    }
};

TEST_F(Screens, MenuBar)
{
    at_wait([] { EXPECT_TRUE(tqtest::screen_matches_golden("menu_bar.screen")); });
    quit_without_closing();
}

// Q=POIS clears the screen, menu bar and all, before its question.
TEST_F(Screens, QuitQuestion)
{
    key('Q');
    at_wait([] { EXPECT_TRUE(tqtest::screen_matches_golden("quit_question.screen")); });
    key('e');
    EXPECT_EQ(run_till(), 0);
}

// Two rows paid part in cash, the rest by card, before F10.
TEST_F(Screens, SalesFormWithASplitPayment)
{
    key('M');
    type("1");
    key(kit::K_ENTER);  // seller 1, the cursor on the first code cell
    sale_row("1001", "2");
    sale_row("2001", "");
    key(kit::K_ENTER);  // an empty code leaves the rows: the cash row's amount
    type("10");
    key(kit::K_ENTER);
    key(kit::K_ENTER);  // row 2 keeps PANK and is proposed the rest
    key(kit::K_ENTER);
    key(kit::K_ENTER);  // row 3 has no method: on to the cash received
    key(kit::K_ENTER);
    type("20");
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_EQ(sale_form.payments[1].amount, sale_form.total - 1000);
        EXPECT_TRUE(tqtest::screen_matches_golden("tq10_fm.screen"));
    });
    key(kit::K_ESC);  // out of the form, nothing stored
    quit_without_closing();
}

}  // namespace
}  // namespace tilltest
