// Sale rows of the sales form, keyed headless as a cashier would.
#include "tests/till/till_fixture.h"

#include "kit/form.h"
#include "till/sales_form.h"
#include "till/totals.h"

namespace tilltest {
namespace {

using kit::test::at_wait;
using kit::test::key;
using kit::test::type;

// Screen position of a sale-row cell: the form at row 1 with a border, the
// region at its row 4, column 1.
constexpr int ROW0 = 6;
// Screen columns count from 0, as screen_at hands them to substr unchanged.
constexpr int NAME_COL = 16;

// Call it only while a form is open, that is from a check run at a wait; once the form has ended
// there is no current form to ask.
std::string cell_name()
{
    return kit::item_name(kit::form_current_cell(kit::form_current()));
}

std::string screen_at(int row, int col, int len)
{
    return kit::test::row(row).substr(static_cast<size_t>(col), static_cast<size_t>(len));
}

// The tests are scripts: key, type and at_wait only queue steps, and nothing happens until run()
// starts the till. A check sees the state left by the keys queued before it, so its place in the
// script matters. Each script has to lead back out of the till, which is what leave_till is for.
class Sale : public Shop {
 protected:
    void SetUp() override
    {
        Shop::SetUp();
        basic_shop();
        product("1001", "6414086001020", "Kahvi Aamu Paahto 500 g", 1890);
        // Prices are in penni. 12,34 is not a multiple of ten penni, so a sale of this product has
        // a rounding difference.
        product("1234", "6400000000017", "Pyöristyskoe", 1234);
        // The group VKOT makes this a trade-in, for which the quantity and the price follow sign
        // rules of their own. Its price of 0 leaves the amount to the cashier.
        product("8001", "6499999999994", "Vaihtokone", 0, "VKOT");
        day(TODAY, true, 1, 0);
        start_kit();
    }
    // MYYNTI, then Enter on the seller: the cursor goes to the first code cell.
    void open_sale()
    {
        key('M');
        key(kit::K_ENTER);
    }
    // Esc out of the form, then "Q=POIS" without closing the day.
    void leave_till()
    {
        key(kit::K_ESC);
        key('Q');
        key('e');
    }
    void run() { EXPECT_EQ(run_till(), 0); }
};

TEST_F(Sale, RowByProductCode)
{
    open_sale();
    at_wait([] {
        EXPECT_STREQ(sale_form.seller_name, "Kassa");
        EXPECT_STREQ(sale_form.cashier_code, "0");
        EXPECT_STREQ(sale_form.cashier_name, "Kassa");
        EXPECT_EQ(cell_name(), "tuotekoodi");
        EXPECT_EQ(sale_form.voucher, 1);
        EXPECT_STREQ(sale_form.date_text, "05.03.1996");
        EXPECT_STREQ(sale_form.payments[0].method, "KÄTE");
        EXPECT_STREQ(sale_form.payments[1].method, "PANK");
    });
    type("1001");
    key(kit::K_ENTER);
    at_wait([] {
        const sale_row& r = sale_form.rows[0];
        EXPECT_STREQ(r.code, "1001");
        EXPECT_STREQ(r.name, "Kahvi Aamu Paahto 500 g");
        // The unary plus yields a temporary value. EXPECT_EQ takes its arguments by reference and
        // binds to that copy instead of to the field inside the record, which matters where a
        // field is packed.
        EXPECT_EQ(+r.quantity, 1);
        EXPECT_EQ(+r.unit_price, 1890);
        EXPECT_EQ(+r.line_total, 1890);
        EXPECT_STREQ(r.extract.tuotekdi, "1001");
        EXPECT_EQ(+r.extract.OVH, 1890);
        EXPECT_EQ(+r.extract.changed, 1);
        // A row that came from the product register carries the product's database address; a free
        // line keeps 0 here.
        EXPECT_NE(+r.extract.dba, 0);
        EXPECT_EQ(sale_form.total, 1890);
        EXPECT_EQ(cell_name(), "kpl") << "the name cell of a product row is skipped";
        EXPECT_EQ(screen_at(ROW0, NAME_COL, 23), "Kahvi Aamu Paahto 500 g");
        std::string row = kit::test::row(ROW0);
        EXPECT_NE(row.find("18,90"), std::string::npos) << row;
    });
    // A second row by quantity: the total follows.
    type("3");
    key(kit::K_ENTER);
    // 3 x 1890 = 5670. The total is already up to date when the cursor reaches the price, not
    // first when the row is left.
    at_wait([] {
        EXPECT_EQ(+sale_form.rows[0].line_total, 5670);
        EXPECT_EQ(sale_form.total, 5670);
        EXPECT_EQ(cell_name(), "ahinta");
    });
    leave_till();
    run();
}

// The cell keeps the code as it was typed, while the extract holds the product's own code. Code
// that needs the product has to use the extract, since rows[0].code may be an EAN.
TEST_F(Sale, RowByEanIsTheProductsOwnCode)
{
    open_sale();
    type("6414086001020");
    key(kit::K_ENTER);
    at_wait([] {
        const sale_row& r = sale_form.rows[0];
        EXPECT_STREQ(r.code, "6414086001020");
        EXPECT_STREQ(r.name, "Kahvi Aamu Paahto 500 g");
        EXPECT_EQ(+r.quantity, 1);
        EXPECT_EQ(+r.unit_price, 1890);
        EXPECT_STREQ(r.extract.tuotekdi, "1001");
    });
    leave_till();
    run();
}

// The leading backslash marks a line without a product: the lookup is left out and the cursor
// stops in the name cell, which a product row skips.
TEST_F(Sale, FreeLineIsTypedByHand)
{
    open_sale();
    type("\\lahja");
    key(kit::K_ENTER);
    at_wait([] { EXPECT_EQ(cell_name(), "nimi"); });
    type("Lahjapaketti");
    key(kit::K_ENTER);
    at_wait([] { EXPECT_EQ(cell_name(), "kpl"); });
    type("2");
    key(kit::K_ENTER);
    // Amounts are typed in marks and stored in penni: 5 becomes 500, and 2 x 500 gives the line
    // total 1000.
    type("5");
    key(kit::K_ENTER);
    at_wait([] {
        const sale_row& r = sale_form.rows[0];
        EXPECT_STREQ(r.code, "\\lahja");
        EXPECT_STREQ(r.name, "Lahjapaketti");
        EXPECT_EQ(+r.quantity, 2);
        EXPECT_EQ(+r.unit_price, 500);
        EXPECT_EQ(+r.line_total, 1000);
        EXPECT_EQ(+r.extract.dba, 0);
        EXPECT_EQ(sale_form.total, 1000);
        EXPECT_EQ(kit::error_text(), std::string()) << "no lookup and no message";
        EXPECT_EQ(cell_name(), "tuotekoodi");
        // Rows count from 0, so 1 is the second row: entering the price finished the line.
        EXPECT_EQ(kit::region_current_row(get_sales_rows_region()), 1);
    });
    leave_till();
    run();
}

TEST_F(Sale, UnknownCodeIsRefusedWithItsMessage)
{
    open_sale();
    type("9999");
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_STREQ(kit::error_text(), "Tuote- tai EAN-koodi '9999' tuntematon, F2=Valintalista");
        EXPECT_EQ(cell_name(), "tuotekoodi");
        EXPECT_GE(kit::test::beeps(), 1);
        EXPECT_EQ(sale_form.rows[0].name[0], '\0');
    });
    leave_till();
    run();
}

// The typed code becomes part of the message. If that text were then used as a printf format, %s
// and %n would take arguments that were not passed, and %n would even write through one. The
// message must repeat the six characters as they are.
TEST_F(Sale, CashierTextIsNeverAFormat)
{
    open_sale();
    type("%s%n%d");
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_STREQ(kit::error_text(),
                     "Tuote- tai EAN-koodi '%s%n%d' tuntematon, F2=Valintalista");
    });
    leave_till();
    run();
}

// A trade-in takes a positive quantity and a negative price, so its line lowers the total. Each
// refusal keeps the cursor in the cell, and the old value has to be brought back before the script
// can go on.
TEST_F(Sale, TradeInSigns)
{
    open_sale();
    type("8001");
    key(kit::K_ENTER);
    type("-1");
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_STREQ(kit::error_text(), "Vaihtokoneotolla ei voi olla negatiivinen kpl-määrä");
        EXPECT_EQ(cell_name(), "kpl");
    });
    key(kit::K_SHIFT_F3);  // back to what the cell had
    key(kit::K_ENTER);
    type("100");
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_STREQ(kit::error_text(), "Vaihtokoneoton markkamäärä pitää olla negatiivinen");
        EXPECT_EQ(cell_name(), "ahinta");
    });
    key(kit::K_SHIFT_F3);
    // -100 marks are -10000 penni, and times the quantity 1 that is also the line total.
    type("-100");
    key(kit::K_ENTER);
    at_wait([] {
        const sale_row& r = sale_form.rows[0];
        EXPECT_EQ(+r.quantity, 1);
        EXPECT_EQ(+r.unit_price, -10000);
        EXPECT_EQ(+r.line_total, -10000);
        EXPECT_EQ(sale_form.total, -10000) << "a negative total is not rounded";
        EXPECT_EQ(sale_form.rounding, 0);
        EXPECT_EQ(cell_name(), "tuotekoodi");
    });
    leave_till();
    run();
}

// The sign rule refuses prices above zero only. Zero passes, so a machine can be taken in for
// nothing.
TEST_F(Sale, TradeInPriceZeroIsAccepted)
{
    open_sale();
    type("8001");
    key(kit::K_ENTER);
    key(kit::K_ENTER);
    type("0");
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_STREQ(kit::error_text(), "");
        EXPECT_EQ(cell_name(), "tuotekoodi");
    });
    leave_till();
    run();
}

// Amounts go to the nearest ten penni with 5 going up: 1234 gives 1230 and -4, 1235 gives 1240 and
// 5. The result tells whether the amount was positive, not whether it changed: 1230 returns 1 with
// difference 0, and 1 returns 1 although it becomes 0.
TEST(CashRounding, ToTenPenniForPositiveAmounts)
{
    const struct {
        int32_t in, out, diff, result;
    } cases[] = {
        {1234, 1230, -4, 1}, {1235, 1240, 5, 1},   {1239, 1240, 1, 1},
        {1230, 1230, 0, 1},  {1, 0, -1, 1},        {5, 10, 5, 1},
        {0, 0, 0, 0},        {-5000, -5000, 0, 0}, {-1234, -1234, 0, 0},
    };
    for (const auto& c : cases) {
        // The difference starts at 99, so a call that returned without setting it would be
        // noticed, also for zero and negative amounts.
        int32_t amount = c.in, diff = 99;
        EXPECT_EQ(round_cash_amount(&amount, &diff), c.result) << c.in;
        EXPECT_EQ(amount, c.out) << c.in;
        EXPECT_EQ(diff, c.diff) << c.in;
    }
}

// The helper that reads the screen is a local captured by reference. That holds because the checks
// run inside run(), before the test function returns.
TEST_F(Sale, RoundingDifferenceIsStoredAndRedrawn)
{
    // The difference on the screen: interior row 14, column 49 of the form.
    auto shown_difference = [] { return screen_at(16, 50, 5); };
    open_sale();
    type("1234");
    key(kit::K_ENTER);
    at_wait([&] {
        EXPECT_EQ(sale_form.total, 1230);
        EXPECT_EQ(sale_form.rounding, -4);
        EXPECT_EQ(shown_difference(), "-0,04");
    });
    type("2");
    key(kit::K_ENTER);
    // 2 x 1234 = 2468 rounds to 2470, a difference of 2. The rounding starts from the exact sum
    // each time; doubling the rounded 1230 would have given 2460.
    at_wait([&] {
        EXPECT_EQ(sale_form.total, 2470);
        EXPECT_EQ(sale_form.rounding, 2);
        EXPECT_EQ(shown_difference(), " 0,02");
    });
    // Back to the code cell and erase it: the row and the difference go.
    key(kit::K_SHIFT_TAB);
    // Two steps back, from the price over the quantity to the code; the name cell is not a stop in
    // a product row.
    key(kit::K_SHIFT_TAB);
    at_wait([] { EXPECT_EQ(cell_name(), "tuotekoodi"); });
    type(" ");
    key(kit::K_ENTER);
    at_wait([&] {
        EXPECT_EQ(+sale_form.rows[0].line_total, 0);
        EXPECT_EQ(sale_form.total, 0);
        EXPECT_EQ(sale_form.rounding, 0);
        EXPECT_EQ(shown_difference(), " 0,00");
        EXPECT_EQ(cell_name(), "mtapamk") << "an empty code and Enter go on to the payments";
        // The emptied row is back in the empty-row state.
        kit::Field* r = get_sales_rows_region();
        // An empty row skips quantity and price and leaves the name open, the reverse of the name
        // rule for a product row. Options left over from the product would shut a free line out of
        // its name cell.
        EXPECT_TRUE(kit::region_cell_options(r, 0, COL_QUANTITY) & kit::OPT_SKIP);
        EXPECT_TRUE(kit::region_cell_options(r, 0, COL_PRICE) & kit::OPT_SKIP);
        EXPECT_FALSE(kit::region_cell_options(r, 0, COL_NAME) & kit::OPT_SKIP);
    });
    leave_till();
    run();
}

// The first product, 99999 x 1890 = 188998110, must pass. The second, 99999 x 999999900, is about
// 10 to the 14th and far beyond 32 bits, so the range has to be checked before the result is
// stored in a 32-bit amount.
TEST_F(Sale, LineOutOfTheMoneyRangeIsRefused)
{
    open_sale();
    type("1001");
    key(kit::K_ENTER);
    type("99999");
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_STREQ(kit::error_text(), "") << "99999 x 18,90 is within the range";
        EXPECT_EQ(+sale_form.rows[0].line_total, 188998110);
        EXPECT_EQ(cell_name(), "ahinta");
    });
    type("9999999");
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_STREQ(kit::error_text(), "Summa liian suuri");
        EXPECT_EQ(cell_name(), "ahinta");
        EXPECT_EQ(+sale_form.rows[0].line_total, 188998110) << "the refused price is not counted";
        EXPECT_EQ(sale_form.total, 188998110);
    });
    leave_till();
    run();
}

// While a typed total stands the rows may sum past the range; clearing it
// makes the rows' sum the total, which is then refused like a line.
TEST_F(Sale, ClearedTypedTotalOverRowsOutOfTheRangeIsRefused)
{
    // The typed total is entered first, because without it the rows' sum would be checked as they
    // are added.
    open_sale();
    key(kit::K_UP);  // the typed total
    type("100");
    key(kit::K_ENTER);
    for (int r = 0; r < 6; ++r) {
        type("1001");
        key(kit::K_ENTER);
        type("99999");  // 1 889 981,10 a row, the price skipped
        key(kit::K_ENTER);
    }
    // The cursor stands in the seventh row. Six steps up reach the first row and the seventh
    // leaves the rows for the typed total.
    for (int r = 0; r < 7; ++r)
        key(kit::K_UP);
    at_wait([] {
        EXPECT_EQ(cell_name(), "yhteishinta");
        EXPECT_EQ(sale_form.total, 10000);
        EXPECT_EQ(+sale_form.rows[5].line_total, 188998110);
    });
    // Zero clears the typed total, and the rows' sum, 6 x 188998110 = 1133988660, would take its
    // place. That still fits in 32 bits, so the refusal comes from a lower limit of the money
    // range and not from an overflow.
    type("0");
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_STREQ(kit::error_text(), "Summa liian suuri");
        EXPECT_EQ(cell_name(), "yhteishinta");
    });
    leave_till();
    run();
}

// A typed total replaces the sum of the rows, so the unit price is set to 0 and its cell skipped.
// The price cannot then be edited against the total that stands.
TEST_F(Sale, TypedTotalZeroesAndSkipsThePrices)
{
    open_sale();
    type("1001");
    key(kit::K_ENTER);
    key(kit::K_ENTER);
    key(kit::K_ENTER);  // row 2's code cell
    key(kit::K_UP);     // row 1
    key(kit::K_UP);     // out of the rows: the typed total
    at_wait([] { EXPECT_EQ(cell_name(), "yhteishinta"); });
    type("100");
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_EQ(sale_form.typed_total, 10000);
        EXPECT_EQ(sale_form.total, 10000);
        EXPECT_EQ(+sale_form.rows[0].unit_price, 0);
        EXPECT_TRUE(kit::region_cell_options(get_sales_rows_region(), 0, COL_PRICE) &
                    kit::OPT_SKIP);
        EXPECT_EQ(cell_name(), "tuotekoodi");
    });
    leave_till();
    run();
}

TEST_F(Sale, F10StoresTheSaleAndClearsTheFormWithTheNextProposal)
{
    open_sale();
    type("1001");
    key(kit::K_ENTER);
    at_wait([] {});
    key(kit::K_F10);
    at_wait([] {
        EXPECT_EQ(sale_form.rows[0].code[0], '\0') << "the form is cleared";
        EXPECT_EQ(sale_form.voucher, 2);
    });
    // No Esc here, unlike leave_till: storing the sale has ended the form, and the menu bar takes
    // the Q.
    key('Q');
    key('e');
    run();
    // The sale is read back from the database after the till has ended, so the check rests on what
    // was stored and not on the form's memory. The voucher number is 1, the one proposed before
    // F10.
    engine::open("tq1db", "x");
    ASSERT_EQ(engine::keyfirst(tq1db::MYYNTI_NRO, 0), engine::DONE);
    myy h{};
    engine::recread(&h, 0);
    EXPECT_EQ(+h.myynti_nro, 1);
    EXPECT_EQ(+h.total, 1890);
    EXPECT_EQ(engine::keynext(tq1db::MYYNTI_NRO, 0), engine::NOT_FOUND) << "one header";
}

// ---- pick lists

class PickList : public Shop {
 protected:
    void SetUp() override
    {
        Shop::SetUp();
        basic_shop();
        char code[8], ean[16], name[32];
        // The products run P001 to P060 while their EANs run from 6400000000999 down to
        // 6400000000940, so the two lists have opposite orders and a mix-up of keys shows. Sixty
        // products are more than the list can hold.
        for (int i = 1; i <= 60; ++i) {
            std::snprintf(code, sizeof code, "P%03d", i);
            std::snprintf(ean, sizeof ean, "64%011d", 1000 - i);
            std::snprintf(name, sizeof name, "Tuote %d", i);
            product(code, ean, name, 100 * i);
        }
        day(TODAY, true);
        start_kit();
        key('M');
        key(kit::K_ENTER);
    }
    void finish()
    {
        key(kit::K_ESC);
        key('Q');
        key('e');
        EXPECT_EQ(run_till(), 0);
    }
    // First product row of the list (row 11, inside the border at column 3).
    static std::string first_listed() { return screen_at(11, 3, 4); }
};

TEST_F(PickList, F2InAnEmptyCellStartsAtTheFirstCode)
{
    key(kit::K_F2);
    at_wait([] {
        EXPECT_EQ(first_listed(), "P001");
        // The space after the 1 keeps "Tuote 10" and the like from matching.
        EXPECT_NE(kit::test::row(11).find("Tuote 1 "), std::string::npos);
    });
    key(kit::K_ESC);
    at_wait([] {
        EXPECT_EQ(cell_name(), "tuotekoodi");
        EXPECT_EQ(sale_form.rows[0].code[0], '\0');
    });
    finish();
}

TEST_F(PickList, MissedKeyStartsAtTheNextOne)
{
    // P0105 sorts after P010, which is its beginning, and before P011, so the list opens at P011.
    type("P0105");
    key(kit::K_F2);
    at_wait([] { EXPECT_EQ(first_listed(), "P011"); });
    key(kit::K_ESC);
    at_wait([] {
        EXPECT_STREQ(sale_form.rows[0].code, "") << "nothing stored while the cell is edited";
    });
    finish();
}

// ZZZ sorts after P060, so there is no next key to open at, and the list falls back to its
// beginning instead of staying empty.
TEST_F(PickList, KeyPastTheLastStartsAtTheFirst)
{
    type("ZZZ");
    key(kit::K_F2);
    at_wait([] { EXPECT_EQ(first_listed(), "P001"); });
    key(kit::K_ESC);
    finish();
}

TEST_F(PickList, EanListFromTheTypedPrefixAndEnterFillsTheRow)
{
    // EANs run downwards with the codes: the smallest, 64000000940, is P060.
    type("6400000000950");
    key(kit::K_SHIFT_F2);
    at_wait([] { EXPECT_EQ(first_listed(), "P050"); });
    // One step down in EAN order goes from 6400000000950 to 6400000000951, that is from P050 to
    // P049. The choice puts the product's own code in the cell, in place of the typed EAN.
    key(kit::K_DOWN);
    key(kit::K_ENTER);
    at_wait([] {
        EXPECT_STREQ(sale_form.rows[0].code, "P049");
        EXPECT_STREQ(sale_form.rows[0].name, "Tuote 49");
        EXPECT_EQ(+sale_form.rows[0].unit_price, 4900);
        EXPECT_EQ(cell_name(), "kpl");
    });
    finish();
}

TEST_F(PickList, ShowsAtMost49Products)
{
    key(kit::K_F2);
    // End goes to the last entry held. P050 exists in the database, so its absence shows the limit
    // of the list and not the end of the products.
    key(kit::K_END);
    at_wait([] {
        EXPECT_TRUE(kit::test::find("P049"));
        EXPECT_FALSE(kit::test::find("P050"));
    });
    key(kit::K_ESC);
    finish();
}

}  // namespace
}  // namespace tilltest
