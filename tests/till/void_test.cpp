// Voiding ("MITÄTÖI") keyed headless through the till's main: the voided
// sale and its negated copy against the engine, the refusals, a sale of a
// past day, and a void answered "Ei" at the status question.
#include <algorithm>

#include "tests/support/golden.h"
#include "tests/till/posting_fixture.h"
#include "till/void_sale.h"

namespace tilltest {
namespace {

constexpr int32_t PAST_DAY = 19960301;

class Void : public Posting {
 protected:
    static myy header_of(int32_t nro)
    {
        myy h{};
        EXPECT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &nro, 0), 0) << nro;
        engine::recread(&h, 0);
        return h;
    }
    static std::vector<tuo> lines_of(int32_t nro)
    {
        return members(tq1db::MYY_TUO, address_of_voucher(nro));
    }
    static void set_vat_rate(int32_t rate)
    {
        char shop = '0';
        ASSERT_EQ(engine::keyfind(tq7db::DEF_KAUPPA_KDI, &shop, 2), 0);
        ASSERT_EQ(engine::crwrite(tq7db::VAT_RATE, &rate, 2), 0);
    }
    // "MITÄTÖI", the prompt's cashier taken as it is and receipt (empty:
    // the default) accepted with Enter.
    static void void_receipt(const char* receipt = "")
    {
        play({"I", "@E"});
        if (*receipt != '\0')
            play({receipt});
        key(kit::K_ENTER);
    }
    // Every amount of the copy is the exact negation of the sale's.
    static void expect_negated(const myy& sale, const myy& copy)
    {
        EXPECT_EQ(+copy.manual_total, -sale.manual_total);
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(copy.slot[i].method_code, sale.slot[i].method_code) << i;
            EXPECT_EQ(+copy.slot[i].amount, -sale.slot[i].amount) << i;
        }
        EXPECT_EQ(+copy.total, -sale.total);
        EXPECT_EQ(+copy.rounding, -sale.rounding);
        EXPECT_EQ(+copy.received, -sale.received);
        EXPECT_EQ(+copy.change_given, -sale.change_given);
        EXPECT_EQ(+copy.margin, -sale.margin);
        EXPECT_EQ(+copy.net_total, -sale.net_total);
        EXPECT_EQ(+copy.net_margin, -sale.net_margin);
        EXPECT_EQ(+copy.retail_sum, +sale.retail_sum) << "retail prices are not negated";
        EXPECT_EQ(+copy.vat_rate, +sale.vat_rate);
        EXPECT_STREQ(copy.seller_code, sale.seller_code);
        EXPECT_STREQ(copy.cashier_code, sale.cashier_code);
        std::vector<tuo> a = lines_of(sale.myynti_nro), b = lines_of(copy.myynti_nro);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(a[i].product_code);
            EXPECT_STREQ(b[i].product_code, a[i].product_code);
            EXPECT_STREQ(b[i].product_name, a[i].product_name);
            EXPECT_EQ(+b[i].myynti_nro, +copy.myynti_nro);
            EXPECT_EQ(+b[i].quantity, -a[i].quantity);
            EXPECT_EQ(+b[i].unit_price, +a[i].unit_price);
            EXPECT_EQ(+b[i].line_total, -a[i].line_total);
            EXPECT_EQ(+b[i].line_margin, -a[i].line_margin);
            EXPECT_EQ(+b[i].line_vat, -a[i].line_vat);
            EXPECT_EQ(+b[i].unit_cost, +a[i].unit_cost);
            EXPECT_EQ(b[i].vat_flag, a[i].vat_flag);
            EXPECT_STREQ(b[i].item_class, a[i].item_class);
            EXPECT_EQ(+b[i].cash_day, TODAY);
        }
    }
};

TEST_F(Void, CashSaleJustMade)
{
    start_kit();
    play({"M", "@E", "1001", "@E", "2", "@E", "@T"});
    play({"I"});
    at_wait([] {
        EXPECT_EQ(void_receipt_number, 1) << "the last voucher stored";
        EXPECT_TRUE(tqtest::screen_matches_golden("void_prompt.screen"));
    });
    play({"@E", "@E"});
    at_wait([] { EXPECT_TRUE(tqtest::screen_matches_golden("void_question.screen")); });
    key('k');
    at_wait([] {
        EXPECT_STREQ(void_outcome, "Myynti mitätöity...");
        EXPECT_EQ(sale_form.voucher, 3) << "the sales form cleared with the next proposal";
    });
    quit_till();
    EXPECT_EQ(run_till("111"), 0);
    EXPECT_NE(std::find(kit::test::delays().begin(), kit::test::delays().end(), 200),
              kit::test::delays().end());

    reopen();
    std::vector<myy> h = headers();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(+h[0].myynti_tapahtuma, tq1db::T_VOIDED);
    EXPECT_EQ(+h[1].myynti_nro, 2);
    EXPECT_EQ(+h[1].myynti_tapahtuma, tq1db::T_VOID_COPY);
    EXPECT_EQ(+h[1].cash_day, TODAY);
    expect_negated(h[0], h[1]);
    EXPECT_EQ(stock("1001"), 48) << "back where it was";
    EXPECT_EQ(+the_day().last_voucher, 2);
    EXPECT_EQ(members<myy>(tq1db::PVM_MYY, day_address()).size(), 2u);
    EXPECT_EQ(members(tq1db::PVM_TUO, day_address()).size(), 2u);
    EXPECT_EQ(file("tosnro.log"), "2\n");
    EXPECT_EQ(lines_in(file("myy_rec.log")), 5) << "two per header posted, one for the mark";
    EXPECT_EQ(lines_in(file("pvm_rec.log")), 2);
    // The sale's receipt, then the copy once, with the signature lines.
    std::string printed = file("LPT1.prn");
    EXPECT_TRUE(tqtest::matches_golden("void_copy.prn", printed));
    EXPECT_NE(printed.find("Asiakkaan allekirjoitus"), std::string::npos);
    EXPECT_EQ(printed.find("Kaksoiskuitti"), std::string::npos);
}

// A split payment, a VAT-free line, a free line, a trade-in and a rental,
// stored at 22 %; the void after the shop's rate went to 24 % negates every
// figure the sale has.
TEST_F(Void, SplitPaymentSaleWithAVatFreeLineAfterARateChange)
{
    start_kit();
    key_first_sale();
    quit_till();
    EXPECT_EQ(run_till(), 0);
    reopen();
    set_vat_rate(2400);
    myy sale = header_of(1);
    EXPECT_EQ(+sale.vat_rate, 2200);
    std::vector<tuo> lines = lines_of(1);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].vat_flag, 'E') << "the stamp";
    EXPECT_EQ(lines[0].vat_flag, 'K');

    start_kit();
    at_wait([] { EXPECT_EQ(+sale_form.vat_rate, 2400); });
    void_receipt("1");
    key('k');
    quit_till();
    EXPECT_EQ(run_till(), 0);
    EXPECT_STREQ(void_outcome, "Myynti mitätöity...");
    reopen();
    myy copy = header_of(2);
    EXPECT_EQ(+header_of(1).myynti_tapahtuma, tq1db::T_VOIDED);
    EXPECT_EQ(+copy.myynti_tapahtuma, tq1db::T_VOID_COPY);
    expect_negated(sale, copy);
    // The stock counts the shop began with.
    for (auto [code, count] : {std::pair{"2001", 10}, {"3001", 5}, {"8001", 0}, {"9001", 100}})
        EXPECT_EQ(stock(code), count) << code;
}

// A sale stored before the flag and rate were kept: a line without VAT is
// taken as VAT-free, the current rate for the rest. It belongs to a closed
// day: the copy is a sale of the open day and the stored sale stays as is.
TEST_F(Void, PastDaySaleStoredBeforeTheFlagsWereKept)
{
    day(PAST_DAY, false);
    myy h{};
    h.myynti_nro = 7;
    h.myynti_tapahtuma = tq1db::T_SALE;
    h.cash_day = PAST_DAY;
    TQ_SET(h.seller_code, "1");
    TQ_SET(h.cashier_code, "1");
    TQ_SET(h.slot[0].method_code, "KÄTE");
    h.slot[0].amount = 2280;
    h.total = 2280;
    h.received = 2280;
    h.margin = 600;
    h.net_total = 2280 - 360;
    ASSERT_EQ(engine::fillnew(tq1db::MYY, &h, 0), 0);
    ASSERT_EQ(engine::setor(tq1db::MYY_TUO, 0), 0);
    struct Old {
        const char* code;
        int32_t qty, price, vat, cost;
    } old[] = {{"2001", 2, 1000, 360, 700}, {"9001", 1, 280, 0, 280}};
    for (const Old& o : old) {
        tuo t{};
        TQ_SET(t.product_code, o.code);
        TQ_SET(t.item_class, "MYYN");
        t.myynti_nro = 7;
        t.quantity = o.qty;
        t.unit_price = o.price;
        t.line_total = o.qty * o.price;
        t.line_vat = o.vat;
        t.unit_cost = o.cost;
        t.cash_day = PAST_DAY;
        ASSERT_EQ(engine::fillnew(tq1db::TUO, &t, 0), 0);
        ASSERT_EQ(engine::connect(tq1db::MYY_TUO, 0), 0);
    }

    start_kit();
    void_receipt("7");
    answer('e');  // "/Korjaus menneen kassapäivän" "/tositteille [ K / E ]"
    at_wait([] { EXPECT_STREQ(void_outcome, "Myyntiä ei mitätöity..."); });
    void_receipt("7");
    answer('k');
    key('k');  // the sale shown: void it
    quit_till();
    EXPECT_EQ(run_till(), 0);
    ASSERT_GE(shown().size(), 1u);
    EXPECT_NE(shown()[0].screen.find("Korjaus menneen kassapäivän"), std::string::npos);
    EXPECT_STREQ(void_outcome, "Myynti mitätöity...");

    reopen();
    EXPECT_EQ(+header_of(7).myynti_tapahtuma, tq1db::T_SALE) << "a past day is not changed";
    myy copy = header_of(8);
    EXPECT_EQ(+copy.myynti_tapahtuma, tq1db::T_SALE);
    EXPECT_EQ(+copy.cash_day, TODAY);
    EXPECT_EQ(+copy.vat_rate, 2200) << "the rate of the day of the void";
    std::vector<tuo> l = lines_of(8);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(+l[0].line_vat, -360);
    EXPECT_EQ(+l[1].line_vat, 0) << "no VAT computed on what had none";
    EXPECT_EQ(+copy.net_total, -(2280 - 360));
    EXPECT_EQ(stock("2001"), 12);
    EXPECT_EQ(stock("9001"), 101);
    EXPECT_EQ(members<myy>(tq1db::PVM_MYY, day_address()).size(), 1u);
}

TEST_F(Void, RefusalsTable)
{
    struct Case {
        const char* receipt;  // "" the default
        const char* outcome;
        int beeps;
    } cases[] = {
        {"", "Ko. tapahtuma ei ollut myynti...", 1},  // the payment just made
        {"5", "Myynti on jo mitätöity...", 1},        {"6", "Myynti on jo mitätöity...", 1},
        {"7", "Ko. tapahtuma ei ollut myynti...", 1}, {"99", "Myyntiä ei löytynyt...", 0},
    };
    for (auto [nro, type] : {std::pair{5, 11}, {6, 10}, {7, 4}}) {
        myy h{};
        h.myynti_nro = nro;
        h.myynti_tapahtuma = static_cast<int16_t>(type);
        h.cash_day = TODAY;
        ASSERT_EQ(engine::fillnew(tq1db::MYY, &h, 0), 0);
    }
    start_kit();
    play({"S", "@E", "@E", "@E", "10", "@T"});  // a payment, voucher 8
    int before = 0;                             // beeps before the void, read as the script runs
    for (const Case& c : cases) {
        at_wait([&before] { before = kit::test::beeps(); });
        void_receipt(c.receipt);
        at_wait([&c, &before] {
            EXPECT_STREQ(void_outcome, c.outcome) << c.receipt;
            EXPECT_EQ(kit::test::beeps() - before, c.beeps) << c.receipt;
        });
    }
    quit_till();
    EXPECT_EQ(run_till(), 0);
    reopen();
    EXPECT_EQ(headers().size(), 4u) << "nothing stored by the voids";
    EXPECT_EQ(+header_of(6).myynti_tapahtuma, tq1db::T_VOID_COPY);
}

// "Ei" at the status question inside "tall_korjaus": the mark of the sale
// goes with the copy that was not stored, and nothing is printed.
TEST_F(Void, NotStoredLeavesTheSaleAsItWas)
{
    start_kit();
    play({"M", "@E", "1001", "@E", "2", "@E", "@T"});
    size_t printed = 0;
    at_wait([this, &printed] { printed = file("LPT1.prn").size(); });
    void_receipt();
    take_voucher_at_wait(2, 4, 777);  // the copy's number, taken before the posting
    key('k');
    answer('e');  // the status question of the copy's header: go on
    at_wait([] {
        EXPECT_STREQ(void_outcome, "Myyntiä ei mitätöity...");
        EXPECT_EQ(sale_form.voucher, 3);
    });
    quit_till();
    EXPECT_EQ(run_till("111"), 0);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].screen.find("lisaa_myyrec/fillnew(myy)"), std::string::npos);

    reopen();
    EXPECT_EQ(+header_of(1).myynti_tapahtuma, tq1db::T_SALE);
    EXPECT_EQ(+header_of(2).total, 777) << "only the record stored outside";
    EXPECT_EQ(lines_of(1).size(), 1u);
    EXPECT_EQ(members(tq1db::PVM_TUO, day_address()).size(), 1u);
    EXPECT_EQ(stock("1001"), 46);
    EXPECT_EQ(+the_day().last_voucher, 1);
    EXPECT_EQ(file("LPT1.prn").size(), printed) << "nothing printed";
}

}  // namespace
}  // namespace tilltest
