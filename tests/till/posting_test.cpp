// Sales keyed headless from MYYNTI to F10 and the records they leave, read
// back through the engine; the payment rules of the form; a failed write
// inside the posting.
#include "tests/till/posting_fixture.h"
#include "tests/support/fault_vfs.h"

namespace tilltest {
namespace {

TEST_F(Posting, StoredSalesAgainstTheEngine)
{
    start_kit();
    key_first_sale();
    at_wait([] {
        EXPECT_EQ(sale_form.voucher, 2) << "the next proposal";
        EXPECT_EQ(sale_form.rows[0].code[0], '\0');
    });
    play({"M", "@E", "1001", "@E", "@T"});
    quit_till();
    EXPECT_EQ(run_till("111"), 0);

    reopen();
    std::vector<myy> h = headers();
    ASSERT_EQ(h.size(), 2u);
    const myy& a = h[0];
    EXPECT_EQ(+a.myynti_nro, 1);
    EXPECT_EQ(+a.myynti_tapahtuma, 1);
    EXPECT_EQ(+a.cash_day, TODAY);
    EXPECT_EQ(+a.time_hhmm, 815);
    EXPECT_EQ(+a.manual_total, 0);
    EXPECT_STREQ(a.seller_code, "1");
    EXPECT_STREQ(a.cashier_code, "1");
    EXPECT_STREQ(a.slot[0].method_code, "KÄTE");
    EXPECT_EQ(+a.slot[0].amount, 4510);
    EXPECT_STREQ(a.slot[1].method_code, "PANK");
    EXPECT_EQ(+a.slot[1].amount, 5000);
    EXPECT_EQ(a.slot[2].method_code[0], '\0');
    EXPECT_EQ(+a.slot[2].amount, 0);
    EXPECT_EQ(+a.total, 9510);
    EXPECT_EQ(+a.rounding, -4);
    EXPECT_EQ(+a.received, 5000);
    EXPECT_EQ(+a.change_given, 490);
    EXPECT_EQ(+a.retail_sum, 1000 + 280 + 0 + 10000 + 0);
    EXPECT_EQ(+a.margin, 900 + 2499 - 5000) << "KULU and the free line add nothing";
    // VAT from the VAT-liable line totals; the rounding changes only net_total.
    EXPECT_EQ(+a.net_total, 9510 - vat_portion(3000 + 1234 + 10000 - 5000, 2200));
    EXPECT_EQ(+a.net_margin, (900 + 2499 - 5000) - vat_portion(900 + 0 + 2499 - 5000, 2200));
    EXPECT_EQ(+a.paid_amount, 0);

    // MYY_TUO in row order.
    std::vector<tuo> l = members(tq1db::MYY_TUO, address_of_voucher(1));
    ASSERT_EQ(l.size(), 5u);
    struct Want {
        const char* code;
        const char* name;
        int32_t qty, price, total, margin, vat, cost, eri;
        const char* cls;
    } want[] = {
        {"2001", "Saippua", 3, 1000, 3000, 900, 540, 700, 0, "MYYN"},
        {"9001", "Postimerkki", 1, 280, 280, 0, 0, 280, 0, "KULU"},
        {"\\lahja", "Lahjapaketti", 1, 1234, 1234, 0, 222, 0, 0, ""},
        {"3001", "Vuokrakone", 1, 10000, 10000, 2499, 1803, 2500, 0, "MYY%"},
        {"8001", "Vaihtokone", 1, -5000, -5000, -5000, vat_portion(-5000, 2200), 0, TODAY, "VKOT"},
    };
    for (size_t i = 0; i < 5; ++i) {
        const tuo& t = l[i];
        const Want& w = want[i];
        SCOPED_TRACE(w.code);
        EXPECT_STREQ(t.product_code, w.code);
        EXPECT_STREQ(t.product_name, w.name);
        EXPECT_STREQ(t.seller_code, "1");
        EXPECT_STREQ(t.item_class, w.cls);
        EXPECT_EQ(+t.myynti_nro, 1);
        EXPECT_EQ(+t.quantity, w.qty);
        EXPECT_EQ(+t.unit_price, w.price);
        EXPECT_EQ(+t.line_total, w.total);
        EXPECT_EQ(+t.line_margin, w.margin);
        EXPECT_EQ(+t.line_vat, w.vat);
        EXPECT_EQ(+t.unit_cost, w.cost);
        EXPECT_EQ(+t.cash_day, TODAY);
        EXPECT_EQ(+t.eri_day, w.eri);
    }
    EXPECT_EQ(vat_portion(-5000, 2200), -901);

    const myy& b = h[1];
    EXPECT_EQ(+b.myynti_nro, 2);
    EXPECT_STREQ(b.seller_code, "0");
    EXPECT_EQ(+b.total, 1890);
    EXPECT_STREQ(b.slot[0].method_code, "KÄTE");
    EXPECT_EQ(+b.slot[0].amount, 1890);
    EXPECT_EQ(b.slot[1].method_code[0], '\0') << "PANK with no amount leaves its slot empty";
    EXPECT_EQ(+b.received, 1890);

    // The day's sets: headers in posting order, lines by seller and code,
    // trade-in lines apart.
    int32_t dayd = day_address();
    {
        std::vector<int32_t> nros;
        for (const myy& x : members<myy>(tq1db::PVM_MYY, dayd))
            nros.push_back(x.myynti_nro);
        EXPECT_EQ(nros, (std::vector<int32_t>{1, 2}));
    }
    std::vector<std::string> order;
    for (const tuo& t : members(tq1db::PVM_TUO, dayd))
        order.push_back(std::string(t.seller_code) + ":" + t.product_code);
    EXPECT_EQ(order, (std::vector<std::string>{"0:1001", "1:2001", "1:3001", "1:8001", "1:9001",
                                               "1:\\lahja"}));
    std::vector<tuo> eri = members(tq1db::PVM_ERI, dayd);
    ASSERT_EQ(eri.size(), 1u);
    EXPECT_STREQ(eri[0].product_code, "8001");

    EXPECT_EQ(stock("1001"), 47);
    EXPECT_EQ(stock("2001"), 7);
    EXPECT_EQ(stock("3001"), 4);
    EXPECT_EQ(stock("8001"), -1) << "a trade-in line lowers the stock like a sale";
    EXPECT_EQ(stock("9001"), 99);
    EXPECT_EQ(+the_day().last_voucher, 2);

    EXPECT_EQ(file("tosnro.log"), "2\n");
    std::string myyl = file("myy_rec.log");
    EXPECT_EQ(lines_in(myyl), 4) << myyl;
    EXPECT_EQ(myyl.substr(0, myyl.find('\n') + 1),
              "1,1,19960305,815,0,\"1\",\"1\",\"K\xc3\x84TE\",\"PANK\",\"\",4510,5000,0,9510,-4,"
              "5000,490,0,\"\"\n");
    EXPECT_NE(myyl.find("\n1,1,19960305,815,0,\"1\",\"1\",\"K\xc3\x84TE\",\"PANK\",\"\",4510,5000,"
                        "0,9510,-4,5000,490,-1601,\"\"\n"),
              std::string::npos)
        << myyl;
    std::string tuol = file("tuo_rec.log");
    EXPECT_EQ(lines_in(tuol), 6);
    EXPECT_EQ(tuol.substr(0, tuol.find('\n') + 1),
              "\"2001\",1,\"1\",\"Saippua\",3,1000,3000,19960305,0\n");
    EXPECT_NE(tuol.find("\"8001\",1,\"1\",\"Vaihtokone\",1,-5000,-5000,19960305,19960305\n"),
              std::string::npos);
    std::string pvml = file("pvm_rec.log");
    EXPECT_EQ(lines_in(pvml), 2);
    EXPECT_NE(pvml.find(",2,\"\"\n"), std::string::npos) << pvml;
    EXPECT_FALSE(file("LPT1.prn").empty()) << "the receipts were printed";
}

// Only the VAT-liable lines' margin carries VAT: a book free of VAT sold
// 10,00 above its cost beside a soap sold 3,00 above its own.
TEST_F(Posting, VatFreeMarginCarriesNoVat)
{
    item("4001", "6412000000017", "Kirja", "MYYN", 'E', 3000, 2000, 5);
    start_kit();
    play({"M", "@E", "2001", "@E", "@E", "@E", "4001", "@E", "@T"});
    quit_till();
    EXPECT_EQ(run_till(), 0);
    reopen();
    std::vector<myy> h = headers();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(+h[0].total, 4000);
    EXPECT_EQ(+h[0].margin, 1300);
    // 22/122 of the soap's 10,00 is 1,80, of its margin 3,00 it is 0,54.
    EXPECT_EQ(+h[0].net_total, 3820);
    EXPECT_EQ(+h[0].net_margin, 1246);
}

// The voucher file does not depend on the option string, while the three record logs stay empty
// without it.
TEST_F(Posting, NoOptionStringWritesOnlyTheVoucherFile)
{
    start_kit();
    play({"M", "@E", "1001", "@E", "@T"});
    quit_till();
    EXPECT_EQ(run_till(), 0);
    EXPECT_EQ(file("tosnro.log"), "1\n");
    EXPECT_EQ(file("myy_rec.log"), "");
    EXPECT_EQ(file("tuo_rec.log"), "");
    EXPECT_EQ(file("pvm_rec.log"), "");
}

// Esc uses up no number, so the F10 on the empty form stores voucher 1. With a total of 0 the
// first payment slot stays empty, although the form proposes a cash method. The header still moves
// the day's last voucher and is printed.
TEST_F(Posting, EmptyFormAcceptedStoresAHeaderWithoutLinesAndEscStoresNothing)
{
    start_kit();
    play({"M", "@X"});
    at_wait([] { EXPECT_EQ(sale_form.voucher, 1) << "Esc keeps the proposal"; });
    play({"M", "@T"});
    quit_till();
    EXPECT_EQ(run_till(), 0);
    reopen();
    std::vector<myy> h = headers();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(+h[0].myynti_nro, 1);
    EXPECT_EQ(+h[0].total, 0);
    EXPECT_EQ(h[0].slot[0].method_code[0], '\0');
    EXPECT_TRUE(members(tq1db::MYY_TUO, address_of_voucher(1)).empty());
    EXPECT_EQ(+the_day().last_voucher, 1);
    EXPECT_FALSE(file("LPT1.prn").empty()) << "printed too";
}

// "Ei" at the status question inside "tall_myynti": the transaction is
// rolled back, the cashier is told, nothing is printed and the proposal
// stays.
TEST_F(Posting, NoAtTheStatusQuestionStoresNothing)
{
    start_kit();
    play({"M", "@E", "2001", "@E", "2", "@E"});
    // Another record takes the proposed number just before the posting.
    take_voucher_at_wait(1, 4, 777);
    key(kit::K_F10);
    answer('e');           // the status question of the header's store: no
    answer(kit::K_ENTER);  // "... ei kirjattu, tietoja ei tallennettu."
    at_wait([] {
        // The intruder goes; the proposal is what it was before the sale.
        int32_t one = 1;
        ASSERT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &one, 0), 0);
        ASSERT_EQ(engine::delete_record(0), 0);
        sale_form.voucher = 0;
        check_open_day(&sale_form.voucher, sale_form.date_text);
        EXPECT_EQ(sale_form.voucher, 1);
    });
    quit_till();
    EXPECT_EQ(run_till("111"), 0);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_NE(shown()[0].screen.find("lisaa_myyrec/fillnew(myy)"), std::string::npos)
        << shown()[0].screen;
    EXPECT_STREQ(shown()[1].error.c_str(),
                 "Myyntiä 1 ei kirjattu, tietoja ei tallennettu. Paina <enter>");

    reopen();
    EXPECT_TRUE(headers().empty());
    EXPECT_EQ(engine::findfm(tq1db::SYS_PVM_2, 0), 0);
    EXPECT_TRUE(members(tq1db::PVM_TUO, day_address()).empty()) << "no line stored";
    EXPECT_EQ(stock("2001"), 10);
    EXPECT_EQ(+the_day().last_voucher, 0);
    EXPECT_EQ(file("LPT1.prn"), "") << "nothing printed";
    // As the till has always done: the files already name the number tried.
    EXPECT_EQ(file("tosnro.log"), "1\n");
    EXPECT_EQ(lines_in(file("myy_rec.log")), 1);
}

// A sync failing after the commit point leaves the sale stored: the till
// says so, prints it and proposes the next number, so that nobody rings it
// again.
// Files of their own: the commit point is the super-journal's deletion,
// and the directory sync after it fails.
class PostingOnOwnFiles : public Posting {
    void SetUp() override
    {
        own_files_ = true;
        Posting::SetUp();
    }
};

TEST_F(PostingOnOwnFiles, DiskErrorAfterTheCommitPointKeepsTheSaleStored)
{
    faultvfs::install();
    start_kit();
    play({"M", "@E", "2001", "@E", "2", "@E"});
    at_wait([] {
        faultvfs::faults() = {};
        faultvfs::faults().super_dirsync = true;
    });
    key(kit::K_F10);
    answer(kit::K_ENTER);  // the engine's window
    answer(kit::K_ENTER);  // the till's notice
    at_wait([] {
        EXPECT_TRUE(faultvfs::faults().fired);
        EXPECT_EQ(sale_form.voucher, 2) << "the next proposal";
    });
    quit_till();
    EXPECT_EQ(run_till("111"), 0);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_NE(shown()[0].screen.find("*** database error ***"), std::string::npos)
        << shown()[0].screen;
    EXPECT_STREQ(shown()[1].error.c_str(),
                 "Tosite 1 tallennettu; levy ilmoitti sen jälkeen virheestä. Paina <enter>");
    reopen();
    ASSERT_EQ(headers().size(), 1u);
    EXPECT_EQ(stock("2001"), 8);
    EXPECT_EQ(+the_day().last_voucher, 1);
    EXPECT_NE(file("LPT1.prn"), "") << "the receipt is printed";
}

// After a posting that was rolled back the next sale takes the same number
// and is stored whole: lines joined to it and to the day, stock lowered
// once, the day's last voucher and the file in step with it.
TEST_F(Posting, SaleAfterARolledBackPostingTakesTheSameNumber)
{
    start_kit();
    play({"M", "@E", "2001", "@E", "2", "@E"});
    take_voucher_at_wait(1, 4);
    key(kit::K_F10);
    answer('e');
    answer(kit::K_ENTER);
    drop_voucher_at_wait(1);
    key('M');
    at_wait([] { EXPECT_EQ(sale_form.voucher, 1); });
    // 3 x 18,90 + 2,80 = 59,50, which needs no rounding. The items differ from those of the failed
    // sale in 1001 and 9001 against 2001, so any leftover row or stock change of the first attempt
    // would show.
    play({"@E", "1001", "@E", "3", "@E", "@E", "9001", "@E", "@T"});
    at_wait([] { EXPECT_EQ(sale_form.voucher, 2); });
    quit_till();
    EXPECT_EQ(run_till("111"), 0);

    reopen();
    std::vector<myy> h = headers();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(+h[0].myynti_nro, 1);
    EXPECT_EQ(+h[0].total, 3 * 1890 + 280);
    std::vector<tuo> l = members(tq1db::MYY_TUO, address_of_voucher(1));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_STREQ(l[0].product_code, "1001");
    EXPECT_STREQ(l[1].product_code, "9001");
    EXPECT_EQ(members(tq1db::PVM_TUO, day_address()).size(), 2u);
    EXPECT_EQ(members<myy>(tq1db::PVM_MYY, day_address()).size(), 1u);
    EXPECT_EQ(stock("1001"), 45);
    EXPECT_EQ(stock("2001"), 10) << "the rolled-back sale took nothing";
    EXPECT_EQ(stock("9001"), 99);
    EXPECT_EQ(+the_day().last_voucher, 1);
    EXPECT_EQ(file("tosnro.log"), "1\n");
    EXPECT_FALSE(file("LPT1.prn").empty()) << "the stored sale was printed";
}

// "Kyllä" at the question ends the till; the open transaction goes with it.
TEST_F(Posting, YesAtTheStatusQuestionEndsWithTheSaleRolledBack)
{
    start_kit();
    play({"M", "@E", "2001", "@E"});
    take_voucher_at_wait(1);
    key(kit::K_F10);
    answer('k');
    // The till ends with 1 here, against 0 when the cashier quits. The other record survives
    // because it was stored at the wait before F10, ahead of the sale's transaction.
    EXPECT_EQ(run_till(), 1);
    reopen();
    ASSERT_EQ(headers().size(), 1u) << "only the record stored outside the sale";
    EXPECT_TRUE(members(tq1db::PVM_TUO, day_address()).empty());
    EXPECT_EQ(stock("2001"), 10);
    EXPECT_EQ(+the_day().last_voucher, 0);
}

// ---- the payment rules of the form

struct PaymentCase {
    const char* what;
    std::vector<int> keys;  // after the rows of one "1001" and one "2001": 28,90
    std::string error;      // shown at the last wait
    std::string cell;       // the cell with the cursor then ("" any)
    bool stored;
    int32_t received, change;
};

// Found by gtest through argument-dependent lookup, so a failing case is shown by its description
// instead of a dump of the struct's bytes.
void PrintTo(const PaymentCase& c, std::ostream* os)
{
    *os << c.what;
}

// "received below the cash row" -> "ReceivedBelowTheCashRow"
template <class C>
std::string case_name(const ::testing::TestParamInfo<C>& info)
{
    std::string out;
    bool up = true;
    for (const char* p = info.param.what; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += up && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A')
                                              : static_cast<char>(c);
            up = false;
        } else {
            up = true;
        }
    }
    return out;
}

// Posting is already a test class, so only the parameter interface is added and the cases run in
// the same shop.
class Payments : public Posting, public ::testing::WithParamInterface<PaymentCase> {};

// Plays one table case on a sale of 28,90. The message and the cell are captured at the wait after
// the case's keys and compared after the run, since the two Esc keys wipe them from the screen.
TEST_P(Payments, Rule)
{
    const PaymentCase& c = GetParam();
    start_kit();
    play({"M", "@E", "1001", "@E", "@E", "@E", "2001", "@E", "@E", "@E",
          "@E"});  // to the payment rows: 28,90 cash
    for (int k : c.keys)
        key(k);
    std::string seen, cell;
    at_wait([&seen, &cell] {
        seen = kit::error_text();
        // After a sale that was stored no form is open, and cell_name would have nothing to ask.
        // Cell then stays empty, so such cases name no cell.
        if (kit::form_current() != nullptr)
            cell = cell_name();
    });
    key(kit::K_ESC);
    key(kit::K_ESC);  // out of any error and the form
    quit_till();
    int32_t received = 0, change = 0;
    EXPECT_EQ(run_till(), 0);
    EXPECT_EQ(seen, c.error) << c.what;
    if (!c.cell.empty()) {
        EXPECT_EQ(cell, c.cell) << c.what;
    }
    reopen();
    std::vector<myy> h = headers();
    EXPECT_EQ(h.size(), c.stored ? 1u : 0u) << c.what;
    if (!h.empty()) {
        received = h[0].received;
        change = h[0].change_given;
        EXPECT_EQ(received, c.received) << c.what;
        EXPECT_EQ(change, c.change) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Payments,
    ::testing::Values(
        PaymentCase{"cash by default, F10", keys_of({"@T"}), "", "", true, 2890, 0},
        PaymentCase{"received more gives change",
                    keys_of({"@E", "@E", "@E", "@E", "@E", "40", "@T"}), "", "", true, 4000, 1110},
        PaymentCase{"received below the cash row",
                    keys_of({"@E", "@E", "@E", "@E", "@E", "20", "@E"}),
                    "Saatu mk ei voi olla pienempi kuin KÄTE", "saatu_mk", false, 0, 0},
        PaymentCase{"amount without a method", keys_of({"10", "@E", "@E", "@E", "@E", "5", "@E"}),
                    "Maksutapa ilmoittamatta! Nollaa ensin mk ja laita sitten maksutapa.", "mtapa",
                    false, 0, 0},
        PaymentCase{"card under its minimum", keys_of({"20", "@E", "@E", "4,99", "@E"}),
                    "Maksutavan minimimäärä      5,00 alitettu! Nollaa ensin mk ja ...", "mtapamk",
                    false, 0, 0},
        PaymentCase{
            "card rest under its minimum taken unchanged", keys_of({"24,90", "@E", "@E", "@T"}),
            "Maksutavan minimimäärä      5,00 alitettu! Nollaa ensin mk ja ...", "", false, 0, 0},
        PaymentCase{"card at its minimum", keys_of({"8,90", "@E", "@E", "5", "@E"}), "", "mtapa",
                    false, 0, 0},
        PaymentCase{"card covers, Enter goes on to received",
                    keys_of({"18,90", "@E", "@E", "15", "@E", "20", "@T"}), "", "", true, 2000,
                    610},
        PaymentCase{"rows short when leaving them",
                    keys_of({"20", "@E", "@E", "0", "@E", "@E", "@E"}),
                    "Maksutavoista puuttuu     8,90 mk! Paina [enter]", "", false, 0, 0},
        PaymentCase{"F10 with the rows short", keys_of({"20", "@T"}),
                    "Maksutavoista puuttuu     8,90 mk! Paina [enter]", "", false, 0, 0}),
    case_name<PaymentCase>);

// A correction typed after a refusal replaces the refused amount in every
// money field of the form ("20" after a refused "5" is 20,00, not 5.200,00).
struct CorrectionCase {
    const char* what;
    std::vector<int> to_field, refused;  // keys to the field; refused amount and Enter
    std::string error;
    std::vector<int> corrected;  // the correction and Enter
    int32_t (*value)();          // the field's value then
    int32_t expected;
};

void PrintTo(const CorrectionCase& c, std::ostream* os)
{
    *os << c.what;
}

class Corrections : public Posting, public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(Corrections, ReplaceTheRefusedAmount)
{
    const CorrectionCase& c = GetParam();
    start_kit();
    for (const std::vector<int>* keys : {&c.to_field, &c.refused})
        for (int k : *keys)
            key(k);
    std::string refusal, cell;
    at_wait([&refusal, &cell] {
        refusal = kit::error_text();
        cell = cell_name();
    });
    for (int k : c.corrected)
        key(k);
    int32_t value = 0;
    at_wait([&value, &c] { value = c.value(); });
    key(kit::K_ESC);
    key(kit::K_ESC);
    quit_till();
    EXPECT_EQ(run_till(), 0);
    EXPECT_EQ(refusal, c.error);
    EXPECT_EQ(value, c.expected) << "in " << cell;
}

const std::vector<int> to_the_payments =
    keys_of({"M", "@E", "1001", "@E", "@E", "@E", "2001", "@E", "@E", "@E", "@E"});  // 28,90

std::vector<int> then(std::vector<int> a, std::initializer_list<const char*> parts)
{
    for (int k : keys_of(parts))
        a.push_back(k);
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    MoneyFields, Corrections,
    ::testing::Values(
        CorrectionCase{"typed total", keys_of({"M", "@E", "@U"}), keys_of({"10000000", "@E"}),
                       "Summa liian suuri", keys_of({"100", "@E"}),
                       [] { return sale_form.typed_total; }, 10000},
        CorrectionCase{"unit price of a trade-in", keys_of({"M", "@E", "8001", "@E", "@E"}),
                       keys_of({"50", "@E"}), "Vaihtokoneoton markkamäärä pitää olla negatiivinen",
                       keys_of({"-20", "@E"}), [] { return +sale_form.rows[0].unit_price; }, -2000},
        CorrectionCase{"payment row under its minimum", then(to_the_payments, {"20", "@E", "@E"}),
                       keys_of({"4", "@E"}),
                       "Maksutavan minimimäärä      5,00 alitettu! Nollaa ensin mk ja ...",
                       keys_of({"8,90", "@E"}), [] { return +sale_form.payments[1].amount; }, 890},
        CorrectionCase{"received under the cash row",
                       then(to_the_payments, {"@E", "@E", "@E", "@E", "@E"}), keys_of({"5", "@E"}),
                       "Saatu mk ei voi olla pienempi kuin KÄTE", keys_of({"50", "@E"}),
                       [] { return sale_form.change; }, 2110}),
    case_name<CorrectionCase>);

TEST_F(Posting, ChangeCountsCardRowsAndReceived)
{
    // Row 1 7,30, card 5,00, received 10,00 on 12,30: change 2,70.
    start_kit();
    play({"M", "@E", "\\x", "@E", "Vapaa", "@E", "1", "@E", "12,30", "@E", "@E", "7,30", "@E",
          "@E"});  // the card row is proposed the 5,00 left
    at_wait([] { EXPECT_EQ(+sale_form.payments[1].amount, 500); });
    play({"@E", "@E"});  // row 3 has no method: nothing proposed
    at_wait([] { EXPECT_EQ(+sale_form.payments[2].amount, 0); });
    key(kit::K_ENTER);
    at_wait([] { EXPECT_EQ(cell_name(), "saatu_mk"); });
    play({"10", "@E"});
    at_wait([] { EXPECT_EQ(sale_form.change, 270); });
    key(kit::K_F10);
    quit_till();
    EXPECT_EQ(run_till(), 0);
    reopen();
    std::vector<myy> h = headers();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(+h[0].change_given, 270);
    EXPECT_EQ(+h[0].slot[1].amount, 500);
    EXPECT_EQ(+h[0].received, 1000);
}

TEST_F(Posting, TypedTotalChangedAfterThePaymentsIsNotAcceptedShort)
{
    start_kit();
    play({"M", "@E", "@U", "100", "@T"});  // from the first row up to the typed total
    answer(kit::K_ENTER);
    // The refusal puts the cursor on the payment rows.
    kit::test::at_wait([] {
        EXPECT_STREQ(kit::item_name(kit::form_current_item(kit::form_current())), "maksutavat_sr");
    });
    key(kit::K_ESC);
    quit_till();
    EXPECT_EQ(run_till(), 0);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown()[0].error, "Maksutavoista puuttuu   100,00 mk! Paina [enter]");
    reopen();
    EXPECT_TRUE(headers().empty());
}

// Change worked out for an earlier total must not be stored with a later
// one: back to the rows after received was typed, a row added, F10.
TEST_F(Posting, ChangeOfAnEarlierTotalIsNotStored)
{
    start_kit();
    play({"M", "@E", "1001", "@E", "@E", "@E", "@E"});  // leaves the rows: 18,90 cash
    play({"@E", "@E", "@E", "@E", "@E", "50", "@E"});
    // 50,00 - 18,90 = 31,10. The next Enter takes the cursor round to the seller, which is how a
    // cashier gets back to the rows with this change still on the form.
    at_wait([] {
        EXPECT_EQ(sale_form.change, 3110);
        EXPECT_EQ(cell_name(), "myyja_koodi");
    });
    key(kit::K_ENTER);  // the seller's Enter goes to the sale rows
    at_wait([] { EXPECT_EQ(cell_name(), "tuotekoodi"); });
    play({"@D", "2001", "@E", "@T"});  // a plain cash sale of 28,90
    quit_till();
    EXPECT_EQ(run_till(), 0);
    reopen();
    std::vector<myy> h = headers();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(+h[0].total, 2890);
    // The cash row and received have both followed the new total, 18,90 + 10,00; the 50,00 typed
    // earlier is gone together with its change.
    EXPECT_EQ(+h[0].received, 2890);
    EXPECT_EQ(+h[0].slot[0].amount, 2890);
    EXPECT_EQ(+h[0].change_given, 0) << "the change of the 18,90 sale";
}

// ---- limits and reminders

TEST_F(Posting, PaymentLimitsTable)
{
    struct Case {
        const char* method;
        int32_t amount;
        int result;
        int32_t limit;
    } cases[] = {
        {"PANK", 50000, 0, 0},       {"PANK", 60000, 1, 50000}, {"PANK", 100000, 1, 50000},
        {"PANK", 100001, 2, 100000}, {"PANK", 499, -1, 500},    {"PANK", 500, 0, 0},
        {"PANK", 0, 0, 0},           {"PANK", -200000, 0, 0},   {"KÄTE", 900000, 0, 0},
        {"XXXX", 900000, 0, 0},      {"", 900000, 0, 0},        {"LUOT", 4000, -1, 5000},
        {"LUOT", 80001, 2, 80000},
    };
    for (const Case& c : cases) {
        int32_t limit = -7;
        EXPECT_EQ(check_payment_limits(c.method, c.amount, &limit), c.result)
            << c.method << " " << c.amount;
        EXPECT_EQ(limit, c.limit) << c.method << " " << c.amount;
    }
}

TEST_F(Posting, RemindersForTheSecondAndThirdRows)
{
    kit::test::start_headless(25, 80, set_type_alignment);
    kit::test::throw_on_terminate();
    struct Case {
        int32_t first, second, third;
        const char* text;  // nullptr: no window
        int beeps;
    } cases[] = {
        {900000, 50000, 0, nullptr, 0},  // row 1 is never examined
        {0, 60000, 0, "Muista ostajan tunnistus", 2},
        {0, 100000, 0, "Muista ostajan tunnistus", 2},
        {0, 100001, 0, "Muista ostajan KATE VARMENNUS", 3},
        {0, 0, 30001, "Muista ostajan tunnistus", 2},
        {0, 60000, 80001, "Muista ostajan KATE VARMENNUS", 3},
        {0, 400, 0, nullptr, 0},  // under the minimum is no reminder
    };
    // The shop's number of the card authorisation service, from tq10.cho.
    {
        FILE* f = std::fopen("tq10.cho", "w");
        ASSERT_NE(f, nullptr);
        std::fputs("*OLETUSARVOT\nMTAPA2 PANK\nVARMENNUS-PUH 0800 123 456\n", f);
        std::fclose(f);
    }
    tq10_clist_mfp = load_choice_file("tq10.cho");
    ASSERT_NE(tq10_clist_mfp, nullptr);
    for (const Case& c : cases) {
        payment_row rows[3] = {};
        TQ_SET(rows[0].method, "KÄTE");
        TQ_SET(rows[1].method, "PANK");
        TQ_SET(rows[2].method, "LUOT");
        rows[0].amount = c.first;
        rows[1].amount = c.second;
        rows[2].amount = c.third;
        int before = kit::test::beeps();
        std::string screen;
        if (c.text != nullptr) {
            at_wait([&screen] { screen = screen_text(); });
            key(kit::K_ENTER);
        }
        EXPECT_EQ(remind_buyer_checks(rows, 3), 1);
        EXPECT_EQ(kit::test::beeps() - before, c.beeps) << c.second << "/" << c.third;
        if (c.text != nullptr) {
            EXPECT_NE(screen.find(c.text), std::string::npos) << screen;
            EXPECT_NE(screen.find("sekä asianmukaiset merkinnät!"), std::string::npos) << screen;
            EXPECT_NE(screen.find("Paina [enter]"), std::string::npos) << screen;
            EXPECT_EQ(screen.find("puh. 0800 123 456") != std::string::npos, c.beeps == 3)
                << screen;
        }
    }
    kit::mf_free(tq10_clist_mfp);
    tq10_clist_mfp = nullptr;
}

// ---- a stored sale back on the form

TEST_F(Posting, StoredSaleLoadsNegatedForTheVoid)
{
    start_kit();
    key_first_sale();
    // Runs at the first wait after the F10, when the sale is stored and its form closed.
    // load_stored_sale takes the current record, so the keyfind has to come right before it.
    at_wait([] {
        clear_tq10_fm(nullptr, &sale_form);
        int32_t one = 1;
        ASSERT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &one, 0), 0);
        ASSERT_EQ(load_stored_sale(-1), 1);
        const sale_form_data& d = sale_form;
        EXPECT_EQ(d.voucher, 1);
        EXPECT_STREQ(d.date_text, "05.03.1996");
        EXPECT_STREQ(d.seller_name, "Maija");
        EXPECT_EQ(d.total, -9510);
        EXPECT_EQ(d.rounding, 4);
        EXPECT_EQ(d.received, -5000);
        EXPECT_EQ(d.change, -490);
        EXPECT_EQ(+d.payments[1].amount, -5000);
        EXPECT_STREQ(d.payments[1].method, "PANK");
        // The sign goes on the quantity and the line total but not on the unit price: -3 x 1000 =
        // -3000. Negating both factors would bring the total back to plus.
        EXPECT_EQ(+d.rows[0].quantity, -3);
        EXPECT_EQ(+d.rows[0].unit_price, 1000) << "the unit price as stored";
        EXPECT_EQ(+d.rows[0].line_total, -3000);
        EXPECT_EQ(+d.rows[0].extract.dba, 0);
        EXPECT_STREQ(d.rows[0].extract.tuotekdi, "2001");
        EXPECT_EQ(+d.rows[0].extract.KH, 700);
        EXPECT_STREQ(d.rows[4].code, "8001");
        EXPECT_EQ(d.rows[5].code[0], '\0') << "rows after the last line stay cleared";
        EXPECT_NE(current_sale_address, 0);

        // A header of another type is not shown as a sale.
        myy pay{};
        // Only the type differs from a sale here, so the 0 returned and the unchanged total show
        // that the header is turned down before the form is touched.
        pay.myynti_nro = 50;
        pay.myynti_tapahtuma = 2;
        ASSERT_EQ(engine::fillnew(tq1db::MYY, &pay, 0), 0);
        int32_t before = sale_form.total;
        int32_t fifty = 50;
        ASSERT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &fifty, 0), 0);
        EXPECT_EQ(load_stored_sale(1), 0);
        EXPECT_EQ(sale_form.total, before);
        // The callback filled the form's data behind the till's back, so it is emptied again
        // before the script goes on to quit.
        clear_tq10_fm(nullptr, &sale_form);
    });
    quit_till();
    EXPECT_EQ(run_till(), 0);
}

}  // namespace
}  // namespace tilltest
