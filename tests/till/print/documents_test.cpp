// Golden documents: what the printers get, byte for byte (CP437, CR LF, the
// drawer byte before each copy, the paper feed and cut bytes of receipts).
#include "tests/till/print/print_fixture.h"

namespace print_test {
namespace {

const std::string drawer = "\x07";
const std::string cut = "\r\n\r\n\r\n\r\n\x1b\x69";  // four fed lines, ESC i

TEST_F(Shop, CashReceiptWithRounding)
{
    ASSERT_EQ(print_documents(0, address_of(101), 0), 1);
    std::string r = receipts();
    expect_golden(r, "cash_receipt.prn");
    EXPECT_EQ(r.substr(0, 1), drawer);
    EXPECT_EQ(r.substr(r.size() - cut.size()), cut);
    EXPECT_EQ(count_of(r, "\n"), count_of(r, "\r\n"));
    // The stored VAT, not the one of the lines before rounding.
    EXPECT_NE(r.find("Veron osuus           2,22"), std::string::npos);
    EXPECT_NE(r.find("Yhteensä mk          12,34"), std::string::npos);
    EXPECT_NE(r.find("Penninpyöristys      -0,04"), std::string::npos);
    EXPECT_EQ(count_of(r, "Kaksoiskuitti"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/prn.out"));
}

TEST_F(Shop, CardReceiptWithItsCopy)
{
    ASSERT_EQ(print_documents(0, address_of(102), 0), 1);
    std::string r = receipts();
    expect_golden(r, "card_receipt_copy.prn");
    EXPECT_EQ(count_of(r, "Kaksoiskuitti"), 1);
    EXPECT_EQ(count_of(r, drawer), 2);
    EXPECT_EQ(count_of(r, cut), 2);
    // The copy begins with the drawer byte again, right after the first cut.
    EXPECT_NE(r.find(cut + drawer), std::string::npos);
    // Slot 2 above slot 1.
    EXPECT_LT(r.find("Kide-luottokort"), r.find("Käteisellä"));
}

TEST_F(Shop, InvoiceWithReferenceNumberDueDateAndGiro)
{
    ASSERT_EQ(print_documents(0, address_of(103), 0), 1);
    std::string p = invoices();
    expect_golden(p, "invoice.prn");
    EXPECT_EQ(count_of(p, "\r\n"), 72);
    EXPECT_EQ(p.substr(0, 1), drawer);
    EXPECT_EQ(p.find("\x1b"), std::string::npos) << "an invoice is not cut";
    // 103, default character 5, day 19960305: check digit 2.
    EXPECT_EQ(count_of(p, "        103 51996 03052"), 2) << "at VIITE-RIVI and on the giro";
    EXPECT_NE(p.find("Viimeinen maksupäivä  ..../.... ........"), std::string::npos);
    EXPECT_NE(p.find("ialv     100,01 + alv      21,99 = "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/lpt1.out"));
}

TEST_F(Shop, DeliveryListAfterTheReceipt)
{
    ASSERT_EQ(print_documents(0, address_of(104), 0), 1);
    std::string p = invoices();
    expect_golden(p, "delivery_list.prn");
    EXPECT_EQ(p.find(drawer), std::string::npos) << "no drawer byte on a delivery list";
    EXPECT_NE(p.find("TOIMITUSLISTA"), std::string::npos);
    EXPECT_EQ(p.find("25,00"), std::string::npos) << "no prices";
    EXPECT_EQ(count_of(p, "\r\n"), 72);
    // The receipt itself went to the receipt printer.
    EXPECT_NE(receipts().find("Sementti 25 kg"), std::string::npos);
}

}  // namespace
}  // namespace print_test
