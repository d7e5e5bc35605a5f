// Payments on account ("SUORITUS") and cash taken out or put in ("OTTO"),
// keyed headless through the till's main: the records they leave, what they
// print, and that a posting answered "Ei" at the status question leaves
// nothing behind.
#include "tests/support/golden.h"
#include "tests/till/posting_fixture.h"
#include "till/payment_form.h"

namespace tilltest {
namespace {

constexpr int32_t INVOICE_DAY = 19960301;

class Account : public Posting {
 protected:
    void SetUp() override
    {
        Posting::SetUp();
        limited_method("LASK", 4, 0, 0, 0, "LASK");
    }

    // A stored sale: cash in slot 1, an invoice of `invoiced` in slot 2.
    static void invoice(int32_t nro, int32_t invoiced, int32_t paid = 0, int16_t type = 1)
    {
        myy h{};
        h.myynti_nro = nro;
        h.myynti_tapahtuma = type;
        h.cash_day = INVOICE_DAY;
        TQ_SET(h.slot[0].method_code, "KÄTE");
        h.slot[0].amount = 1000;
        TQ_SET(h.slot[1].method_code, "LASK");
        h.slot[1].amount = invoiced;
        h.total = 1000 + invoiced;
        h.paid_amount = paid;
        ASSERT_EQ(engine::fillnew(tq1db::MYY, &h, 0), 0);
    }
    static myy header_of(int32_t nro)
    {
        myy h{};
        EXPECT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &nro, 0), 0) << nro;
        engine::recread(&h, 0);
        return h;
    }
};

TEST_F(Account, PaymentOnAnInvoiceRaisesItsPaidAmountAndPrintsTwice)
{
    invoice(1, 30000);
    start_kit();
    play({"S", "@E", "1", "@E"});
    at_wait([] {
        EXPECT_EQ(cell_name(), "yhteensa_mk");
        EXPECT_EQ(+payment_form.data.amount, 30000) << "the invoice's open amount";
        EXPECT_STREQ(payment_form.data.sale_date, "01.03.1996");
        EXPECT_STREQ(payment_form.data.payment_date, "05.03.1996");
        EXPECT_EQ(+payment_form.data.voucher, 2);
    });
    play({"100", "@E"});
    at_wait([] { EXPECT_EQ(+payment_form.payments[0].amount, 10000) << "the rest proposed"; });
    // 80,00 in cash, the 20,00 proposed on the card, 100,00 handed over.
    play({"80", "@E", "@E", "@E", "@E", "@E", "100", "@E"});
    at_wait([] {
        EXPECT_EQ(cell_name(), "suorit_pvm");
        EXPECT_EQ(+payment_form.payments[1].amount, 2000);
        EXPECT_EQ(+payment_form.data.change, 2000);
        EXPECT_TRUE(tqtest::screen_matches_golden("tq11_fm.screen"));
    });
    key(kit::K_F10);
    // The next payment on it is proposed what is still open.
    play({"S", "@E", "1", "@E"});
    at_wait([] { EXPECT_EQ(+payment_form.data.amount, 20000); });
    key(kit::K_ESC);
    quit_till();
    EXPECT_EQ(run_till("111"), 0);

    reopen();
    std::vector<myy> h = headers();
    ASSERT_EQ(h.size(), 2u) << "Esc stored nothing";
    EXPECT_EQ(+h[0].paid_amount, 10000);
    const myy& p = h[1];
    EXPECT_EQ(+p.myynti_nro, 2);
    EXPECT_EQ(+p.myynti_tapahtuma, 2);
    EXPECT_EQ(+p.cash_day, TODAY);
    EXPECT_EQ(+p.time_hhmm, 815);
    EXPECT_STREQ(p.seller_code, "0");
    EXPECT_STREQ(p.cashier_code, "0");
    EXPECT_STREQ(p.slot[0].method_code, "KÄTE");
    EXPECT_EQ(+p.slot[0].amount, 8000);
    EXPECT_STREQ(p.slot[1].method_code, "PANK");
    EXPECT_EQ(+p.slot[1].amount, 2000);
    EXPECT_EQ(p.slot[2].method_code[0], '\0');
    EXPECT_EQ(+p.total, 10000);
    EXPECT_EQ(+p.received, 10000);
    EXPECT_EQ(+p.change_given, 2000);
    EXPECT_EQ(+p.paid_voucher, 1);
    EXPECT_EQ(+p.paid_sale_date, INVOICE_DAY);
    EXPECT_EQ(+p.margin, 0);
    EXPECT_EQ(+p.net_total, 0);
    EXPECT_EQ(+p.manual_total, 0);
    EXPECT_TRUE(members(tq1db::MYY_TUO, address_of_voucher(2)).empty());
    std::vector<myy> day = members<myy>(tq1db::PVM_MYY, day_address());
    ASSERT_EQ(day.size(), 1u);
    EXPECT_EQ(+day[0].myynti_nro, 2);
    EXPECT_EQ(+the_day().last_voucher, 2);

    EXPECT_EQ(file("tosnro.log"), "") << "payments do not write the voucher file";
    EXPECT_EQ(file("myy_rec.log"), "");
    EXPECT_EQ(lines_in(file("pvm_rec.log")), 1);
    // A card among the payments makes it a document of the invoice printer.
    std::string printed = file("PRN.prn");
    EXPECT_TRUE(tqtest::matches_golden("payment.prn", printed));
    EXPECT_NE(printed.find("Kaksoiskuitti"), std::string::npos) << "the second is a copy";
}

// What leaving the target field shows for invoices in each state, and what
// is stored after it.
TEST_F(Account, TargetsTable)
{
    struct Case {
        const char* what;
        std::vector<int> keys;   // from the target field to the first wait after it
        std::string error;       // seen there
        int32_t proposed;        // the amount then
        std::vector<int> after;  // to the menu bar
        int32_t paid_voucher;    // of the payment stored; -1 none
    };
    const Case cases[] = {
        {"fully paid", keys_of({"11", "@E"}),
         "Varoitus! Laskussa ei ole mitään suoritettavaa, paina [enter]", 0, keys_of({"@E", "@T"}),
         -1},
        {"overpaid", keys_of({"12", "@E"}), "Varoitus! Lasku on jo ylisuortitettu, paina [enter]",
         -500, keys_of({"@E", "@X"}), -1},
        {"a cash posting", keys_of({"13", "@E"}),
         "Suorituksen pitää kohdistua myyntitapahtumaan.   ESC=Keskeytä", 0, keys_of({"@X"}), -1},
        {"no such voucher", keys_of({"77", "@E", "@E", "25", "@T"}), "", 2500, {}, 77},
        {"no target", keys_of({"@E", "@E", "25", "@T"}), "", 2500, {}, 0},
        // 16 is proposed after the payments 14 and 15 of the rows above.
        {"its own number", keys_of({"16", "@E", "@E", "25", "@T"}), "", 2500, {}, 16},
    };
    invoice(11, 30000, 30000);
    invoice(12, 30000, 30500);
    invoice(13, 0, 0, tq1db::T_CASH_IN);
    std::set<int32_t> counted;  // the payments of the cases before
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_kit();
        play({"S", "@E"});
        for (int k : c.keys)
            key(k);
        std::string error;
        int32_t proposed = 0;
        at_wait([&error, &proposed] {
            error = kit::error_is_shown() ? kit::error_text() : "";
            proposed = payment_form.data.amount;
        });
        for (int k : c.after)
            key(k);
        quit_till();
        EXPECT_EQ(run_till(), 0);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(proposed, c.proposed);
        reopen();
        int32_t paid_voucher = -1;
        for (const myy& h : headers()) {
            if (h.myynti_tapahtuma != tq1db::T_PAYMENT || !counted.insert(h.myynti_nro).second)
                continue;
            paid_voucher = h.paid_voucher;
            EXPECT_EQ(+h.paid_amount, 0) << "a payment is paid on by no payment";
            EXPECT_EQ(+h.total, 2500);
            EXPECT_EQ(+h.slot[0].amount, 2500) << "F10 with no row filled: cash";
            EXPECT_EQ(+h.received, 2500);
            EXPECT_EQ(+h.paid_sale_date, 0) << "00.00.1996 is no date";
        }
        EXPECT_EQ(paid_voucher, c.paid_voucher);
        EXPECT_EQ(+header_of(11).paid_amount, 30000);
        EXPECT_EQ(+header_of(12).paid_amount, 30500);
        engine::close();
        ASSERT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);
    }
}

TEST_F(Account, DatesOfThePayment)
{
    invoice(1, 30000);
    start_kit();
    // A sale date typed over the found one, a payment date with no day.
    play({"S", "@E", "1", "@E", "@S", "15.06.1995", "@E", "@E", "@E", "@E", "@E", "@E", "@E", "300",
          "@E", "00.00.1996", "@E"});
    answer(kit::K_SHIFT_F3);  // refused: the entry's text back
    at_wait([] { EXPECT_EQ(cell_name(), "suorit_pvm"); });
    play({"04.03.1996", "@T"});
    quit_till();
    EXPECT_EQ(run_till(), 0);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown()[0].error, "Virheellinen päiväys -- anna suorituspäivä muodossa PP.KK.VVVV");
    reopen();
    myy p = header_of(2);
    EXPECT_EQ(+p.paid_sale_date, 19950615);
    EXPECT_EQ(+p.cash_day, 19960304) << "the cashier's date";
    EXPECT_EQ(members<myy>(tq1db::PVM_MYY, day_address()).size(), 1u) << "yet the open day's";
}

// "Ei" at the status question: neither the payment nor the raised amount
// of its invoice is stored, nothing is printed and the proposal stays. The
// same when the invoice cannot take the amount after the header was stored.
TEST_F(Account, PaymentNotStoredLeavesNothing)
{
    invoice(1, 30000);
    invoice(3, 30000, 999999000);
    start_kit();
    play({"S", "@E", "1", "@E", "100"});
    take_voucher_at_wait(4, 4, 777);  // the proposed number, 4, taken by another posting
    key(kit::K_F10);
    answer(kit::K_ENTER);  // "VIRHE: duplicate_key ==> ohitettu, paina ENTER"
    answer('e');           // the status question: go on
    answer(kit::K_ENTER);  // not stored
    drop_voucher_at_wait(4);
    play({"S", "@E", "3", "@E", "@E", "10", "@T"});
    answer(kit::K_ENTER);  // not stored
    quit_till();
    EXPECT_EQ(run_till("111"), 0);
    ASSERT_EQ(shown().size(), 4u);
    EXPECT_EQ(shown()[0].error, "VIRHE: duplicate_key ==> ohitettu, paina ENTER");
    EXPECT_NE(shown()[1].screen.find("dd_recwrite_kassa1db: fillnew(rec)"), std::string::npos);
    EXPECT_EQ(shown()[2].error, "Suoritusta 4 ei kirjattu, tietoja ei tallennettu. Paina <enter>");
    EXPECT_EQ(shown()[3].error, "Suoritusta 4 ei kirjattu, tietoja ei tallennettu. Paina <enter>");

    reopen();
    std::vector<myy> h = headers();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(+h[0].paid_amount, 0);
    EXPECT_EQ(+h[1].paid_amount, 999999000);
    EXPECT_TRUE(members<myy>(tq1db::PVM_MYY, day_address()).empty());
    EXPECT_EQ(+the_day().last_voucher, 0);
    EXPECT_EQ(file("LPT1.prn"), "");
}

// ---- cash taken out and put in

struct CashCase {
    const char* what;
    const char* direction;
    const char* amount;
    std::string error;  // "" stored
    int16_t type;
    int32_t total;
};

class Cash : public Posting, public ::testing::WithParamInterface<CashCase> {};

void PrintTo(const CashCase& c, std::ostream* os)
{
    *os << c.what;
}

TEST_P(Cash, Posting)
{
    const CashCase& c = GetParam();
    start_kit();
    play({"O", "@E", "@E", c.direction, "@E", c.amount, "@T"});
    std::string error;
    at_wait([&error] { error = kit::error_is_shown() ? kit::error_text() : ""; });
    if (!c.error.empty())
        key(kit::K_ESC);
    quit_till();
    EXPECT_EQ(run_till("111"), 0);
    EXPECT_EQ(error, c.error);
    reopen();
    std::vector<myy> h = headers();
    if (!c.error.empty()) {
        EXPECT_TRUE(h.empty());
        EXPECT_EQ(file("LPT1.prn") + file("PRN.prn"), "");
        return;
    }
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(+h[0].myynti_nro, 1);
    EXPECT_EQ(+h[0].myynti_tapahtuma, c.type);
    EXPECT_EQ(+h[0].cash_day, TODAY);
    EXPECT_EQ(+h[0].time_hhmm, 815);
    EXPECT_STREQ(h[0].slot[0].method_code, "KÄTE");
    EXPECT_EQ(+h[0].slot[0].amount, c.total);
    EXPECT_EQ(+h[0].total, c.total);
    EXPECT_EQ(+h[0].received, 0);
    EXPECT_EQ(members<myy>(tq1db::PVM_MYY, day_address()).size(), 1u);
    EXPECT_EQ(+the_day().last_voucher, 1);
    EXPECT_EQ(file("tosnro.log"), "");
    EXPECT_EQ(file("myy_rec.log"), "");
    EXPECT_EQ(lines_in(file("pvm_rec.log")), 1);
    // Cash taken out is a voucher of the invoice printer.
    EXPECT_FALSE(file(c.type == tq1db::T_CASH_OUT ? "PRN.prn" : "LPT1.prn").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cash,
    ::testing::Values(
        CashCase{"out", "0", "-50", "", tq1db::T_CASH_OUT, -5000},
        CashCase{"in", "1", "20", "", tq1db::T_CASH_IN, 2000},
        CashCase{"zero out", "0", "0", "", tq1db::T_CASH_IN, 0},
        CashCase{"zero in", "1", "0", "", tq1db::T_CASH_IN, 0},
        CashCase{"out positive", "0", "50", "Kassasta oton tulee olla negatiivinen luku", 0, 0},
        CashCase{"in negative", "1", "-20", "Kassaan panon tulee olla positiivinen luku", 0, 0}),
    [](const ::testing::TestParamInfo<CashCase>& i) {
        std::string n = i.param.what;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST_F(Posting, CashFormScreenAndVouchers)
{
    start_kit();
    play({"O", "@E", "@E", "0", "@E", "-50", "@E"});
    at_wait([] { EXPECT_TRUE(tqtest::screen_matches_golden("tq12_fm.screen")); });
    play({"@T", "O", "@E", "@E", "1", "@E", "20", "@T"});
    quit_till();
    EXPECT_EQ(run_till(), 0);
    EXPECT_TRUE(tqtest::matches_golden("cash_out.prn", file("PRN.prn")));
    EXPECT_TRUE(tqtest::matches_golden("cash_in.prn", file("LPT1.prn")));
    reopen();
    std::vector<myy> h = headers();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(+h[1].myynti_nro, 2) << "each posting takes the next number";
}

// The direction changed after the amount was accepted: F10 checks the pair.
TEST_F(Posting, CashDirectionChangedAfterTheAmountIsChecked)
{
    start_kit();
    play({"O", "@E", "@E", "0", "@E", "-50", "@U", "1", "@T"});
    std::string error;
    at_wait([&error] { error = kit::error_text(); });
    key(kit::K_ESC);
    quit_till();
    EXPECT_EQ(run_till(), 0);
    EXPECT_EQ(error, "Kassaan panon tulee olla positiivinen luku");
    reopen();
    EXPECT_TRUE(headers().empty());
}

TEST_F(Posting, CashNotStoredLeavesNothing)
{
    start_kit();
    play({"O", "@E", "@E", "0", "@E", "-50"});
    take_voucher_at_wait(1, 1, 100);
    key(kit::K_F10);
    answer(kit::K_ENTER);  // the duplicate notice
    answer('e');
    answer(kit::K_ENTER);
    quit_till();
    EXPECT_EQ(run_till("111"), 0);
    ASSERT_EQ(shown().size(), 3u);
    EXPECT_EQ(shown()[2].error,
              "Kassatapahtumaa 1 ei kirjattu, tietoja ei tallennettu. Paina <enter>");
    reopen();
    ASSERT_EQ(headers().size(), 1u) << "only the record stored outside";
    EXPECT_EQ(+the_day().last_voucher, 0);
    EXPECT_EQ(file("LPT1.prn") + file("PRN.prn"), "");
}

}  // namespace
}  // namespace tilltest
