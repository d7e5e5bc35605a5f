// Print occasions: layout by the payment methods, flags of one document not
// leaking into the next, copies, the delivery list switch, write errors,
// documents to a file and archive vouchers.
#include "tests/till/print/print_fixture.h"

#include "common/printer.h"

namespace print_test {
namespace {

// The card sale has to come first: an invoice layout left set by it would send the cash sale to
// PRN as well. The printer files keep growing from one call to the next, so equality with the
// earlier PRN text proves that the receipt added nothing there.
TEST_F(Shop, CardSaleThenCashSaleEachInItsOwnLayout)
{
    // "PANK" gives the invoice layout (on PRN) with its one copy ...
    ASSERT_EQ(print_documents(0, address_of(105), 0), 1);
    std::string first = invoices();
    EXPECT_EQ(count_of(first, "Kaksoiskuitti"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/lpt1.out"));
    // ... and the cash sale after it a receipt again.
    ASSERT_EQ(print_documents(0, address_of(108), 0), 1);
    EXPECT_EQ(invoices(), first);
    std::string r = receipts();
    EXPECT_NE(r.find("Tee Earl Grey 25 ps"), std::string::npos);
    EXPECT_EQ(count_of(r, "Kaksoiskuitti"), 0);
    EXPECT_EQ(count_of(r, "\x1b\x69"), 1);
}

TEST_F(Shop, NoGiroOrReferenceLeftFromTheInvoiceBefore)
{
    ASSERT_EQ(print_documents(0, address_of(103), 0), 1);
    size_t invoice_size = invoices().size();
    // A cash voucher is offered the invoice layout and has no totals block.
    ASSERT_EQ(print_documents(0, address_of(106), 0), 1);
    // prn.out holds both documents by now. Cutting off the invoice's length leaves the voucher
    // alone, so text printed by the invoice can neither satisfy nor spoil the checks.
    std::string voucher = invoices().substr(invoice_size);
    EXPECT_EQ(count_of(voucher, "OTTO-TOSITE"), 3) << "the method's two copies";
    EXPECT_EQ(count_of(voucher, "Kaksoiskuitti"), 2);
    EXPECT_EQ(voucher.find("\r\n    Z\r\n"), std::string::npos) << "no giro";
    EXPECT_NE(invoices().find("\r\n    Z\r\n"), std::string::npos) << "the invoice had one";
    // These are the last ten digits of the invoice's reference 1035199603052: voucher 103, the
    // character 5, the day 19960305 and check digit 2 (weighted sum 158). Built for voucher 106
    // the sum would be 179 and the digit 1, so a match here could only be the old number left
    // over.
    EXPECT_EQ(voucher.find("51996 03052"), std::string::npos);
    // Three sheets of 72 line ends make 216. The voucher has to fill its sheets even without the
    // totals block, or a following document would start at the wrong height.
    EXPECT_EQ(count_of(voucher, "\r\n"), 3 * 72);
}

TEST_F(Shop, VoidCopyAndReprintPrintOnce)
{
    ASSERT_EQ(print_documents(0, address_of(107), 0), 1);
    std::string r = receipts();
    // The plain literal is CP437, the bytes the printers get; documents written to a file are
    // UTF-8 and are compared through utf8().
    EXPECT_EQ(count_of(r, "MITÄTÖINTI"), 1);
    EXPECT_EQ(count_of(r, "Kaksoiskuitti"), 0);
    EXPECT_EQ(count_of(r, "Asiakkaan allekirjoitus:"), 1);

    // Without removing the first printout the counts below would cover both receipts.
    std::filesystem::remove(dir_ + "/lpt1.out");
    // The last argument picks the form, 1 for a receipt and 2 for an invoice; the sales printed
    // with 0 leave it to their payment methods.
    ASSERT_EQ(print_documents(1, address_of(102), 1), 1);
    r = receipts();
    EXPECT_EQ(count_of(r, "Kaksoiskuitti"), 1);
    EXPECT_EQ(count_of(r, "\x07"), 1) << "a reprint opens the drawer";
    EXPECT_EQ(count_of(r, "Kahvi Tumma Kulta"), 1);

    // The invoice form of the reprint menu; *LOMAKKEET keeps it an invoice.
    ASSERT_EQ(print_documents(1, address_of(108), 2), 1);
    EXPECT_EQ(count_of(invoices(), "Tee Earl Grey"), 1);
}

TEST_F(Shop, FormMappingDecidesTheLayout)
{
    // Without a *LOMAKKEET row for receipts even cash prints as an invoice.
    change_setting("KUITTI       KUITTI\n", "");
    ASSERT_EQ(print_documents(0, address_of(108), 0), 1);
    EXPECT_NE(invoices().find("Tee Earl Grey"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/lpt1.out"));
}

// The case that prints the list comes last, because prn.out would stay and fail the checks for its
// absence. The result is 1 with and without the list, so the list does not show in the return
// value.
TEST_F(Shop, DeliveryListSwitch)
{
    change_setting("TOIMITUS-LISTA AUTO", "TOIMITUS-LISTA TILA");
    ASSERT_EQ(print_documents(0, address_of(104), 0), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/prn.out"));

    // change_setting starts from the fixture's own text, not from the settings in force. The AUTO
    // row is therefore found again and the TILA change above is undone.
    change_setting("TOIMITUS-LISTA AUTO", "TOIMITUS-LISTA KYSY");
    // The answer is queued before the call, since the question is asked and answered inside
    // print_documents.
    answer('e');
    ASSERT_EQ(print_documents(0, address_of(104), 0), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/prn.out"));
    answer('k');
    ASSERT_EQ(print_documents(0, address_of(104), 0), 1);
    EXPECT_EQ(count_of(invoices(), "TOIMITUSLISTA"), 1);
}

// Writes to /dev/full fail with "no space left", so the printer opens but the text cannot be
// stored. TearDown unsets TQ_LPT1, which keeps the device out of the next test.
TEST_F(Shop, WriteErrorIsNotCountedAsPrinted)
{
    ::setenv("TQ_LPT1", "/dev/full", 1);
    answer(kit::K_ENTER);
    EXPECT_EQ(print_documents(0, address_of(108), 0), 0);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].message,
              "Kauppa on silti kirjattu, ota tarvittaessa uusi kuitti. Paina [enter]");
}

// The argument is ignored, so whichever printer is asked about gets the same status.
int out_of_paper(const char*)
{
    return 0x28;
}

TEST_F(Shop, DeclinedPrinterPrintsNothing)
{
    set_printer_status_provider(out_of_paper);
    answer('e');           // "Tahdotko jatkaa": no
    answer(kit::K_ENTER);  // the not-ready message
    EXPECT_EQ(print_documents(0, address_of(108), 0), 0);
    // The provider outlives the test object and has to be reset by hand. It is done before the
    // first ASSERT, which could leave the test early and hand the status on to later tests.
    set_printer_status_provider(nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/lpt1.out"));
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].message,
              "Kauppa on silti kirjattu, ota tarvittaessa uusi kuitti. Paina [enter]");
}

// The path has no directory, so the file lands in the shop directory that the fixture made
// current, and slurp finds it there.
TEST_F(Shop, DocumentToAFileIsShownAndHoldsEveryCopy)
{
    change_setting("KUITTI       LPT1", "KUITTI       kuitti.txt");
    // The viewer shows the file; the cut bytes are for devices only.
    answer(kit::K_ESC);
    ASSERT_EQ(print_documents(0, address_of(102), 0), 1);
    ASSERT_EQ(shown_.size(), 1u);
    // rfind from position 0 is a test for the beginning only; the rest of the message depends on
    // the size of the file shown.
    EXPECT_EQ(shown_[0].message.rfind("Nuolilla voit siirtyä, F10=Seur.sivu", 0), 0u);
    std::string f = slurp("kuitti.txt");
    EXPECT_EQ(f.find('\r'), std::string::npos);
    EXPECT_EQ(f.find("\x1b"), std::string::npos);
    EXPECT_NE(f.find(utf8(u8"Käteisellä")), std::string::npos) << "files are UTF-8";
    EXPECT_EQ(count_of(f, "Kaksoiskuitti"), 1);
}

TEST_F(Shop, ArchiveVoucherIsAThirdOfAPage)
{
    ASSERT_EQ(print_documents(10, address_of(101), 0), 1);
    std::string p = invoices();
    // A third of the 72-line sheet: 72 / 3 = 24.
    EXPECT_EQ(count_of(p, "\r\n"), 24);
    EXPECT_EQ(p.find('\x07'), std::string::npos) << "no drawer byte";
    EXPECT_EQ(p.find("Kiitos"), std::string::npos) << "no advertisement";
    EXPECT_NE(p.find("Kahvi Aamu Paahto"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/lpt1.out"));
}

TEST_F(Shop, HeaderInMemoryWithoutAddress)
{
    // Address 0 prints the header already read; its lines stay current.
    int32_t dba = 0;
    // SetUp zeroes the global header buffer, and with address 0 there is nothing to fetch the sale
    // by. The header must therefore be read into that buffer before printing.
    ASSERT_EQ(dd_find_myynti_kassa1db(108, &sale_header_buffer, &dba, tq1db::DB_KASSA), 0);
    ASSERT_EQ(dd_setor_kassa1db(tq1db::MYY, tq1db::DB_KASSA), 0);
    ASSERT_EQ(print_documents(0, 0, 0), 1);
    EXPECT_NE(receipts().find("Tee Earl Grey 25 ps"), std::string::npos);
}

}  // namespace
}  // namespace print_test

namespace print_test {
namespace {

// The signature line is the date (10 characters), three spaces and 27 underscores, 10 + 3 + 27 =
// 40, so one underscore more or less fails the match.
TEST_F(Shop, PaymentOnAccountBody)
{
    ASSERT_EQ(print_documents(0, address_of(109), 0), 1);
    std::string r = receipts();
    EXPECT_NE(r.find("KUITTI\r\n"), std::string::npos);
    EXPECT_NE(r.find("Suoritus laskusta numero: \r\n   103      05.03.1996          122,00\r\n"),
              std::string::npos);
    // The line is cut at the receipt's 40 characters.
    EXPECT_NE(r.find("Kuitataan suoritetuksi kassaan: \r\n\r\n05.03.1996   " +
                     std::string(27, '_') + "\r\n"),
              std::string::npos);
    EXPECT_EQ(r.find("Veron osuus"), std::string::npos);
    EXPECT_EQ(r.find("Kaupantekop"), std::string::npos) << "the sale's date is known";
    EXPECT_NE(r.find("Kiitos"), std::string::npos);
}

TEST_F(Shop, RentalAndCashOnDeliveryLines)
{
    ASSERT_EQ(print_documents(0, address_of(110), 0), 1);
    std::string p = invoices();
    EXPECT_NE(p.find("Palautuspäivä ..../.... ........\r\n\r\n"), std::string::npos);
    EXPECT_NE(p.find("Viimeinen maksupäivä  ..../.... ........"), std::string::npos);
    EXPECT_NE(p.find("Kuitataan maksetuksi postiennakkoa vastaan.\r\n"), std::string::npos);
    // The giro takes only the invoice part.
    EXPECT_NE(p.find("30,00            30,00\r\n"), std::string::npos);
}

// The type is rejected twice, once for the heading and once for the body, and both notes wait for
// Enter; with one key fewer the second would have no answer. The document still counts as printed,
// with question marks and no totals.
TEST_F(Shop, UnknownTypeIsNotedAndPrintsNoBody)
{
    answer(kit::K_ENTER);
    answer(kit::K_ENTER);
    ASSERT_EQ(print_documents(0, address_of(111), 0), 1);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].error, "TQ014: kirj_tunnistenauha: virhe switch(myy.myynti_tapahtuma=3)");
    EXPECT_EQ(shown_[1].error,
              "TQ014: tulosta_tosite kuitti=111 tuntematon myy.myynti_tapahtuma=3 ...");
    std::string r = receipts();
    EXPECT_NE(r.find("?????"), std::string::npos);
    EXPECT_EQ(r.find("Yhteensä"), std::string::npos);
}

}  // namespace
}  // namespace print_test
