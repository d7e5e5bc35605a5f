// The till's document settings: the shipped file, defaults of missing keys,
// printer choice, drawer and cut bytes, advertisement lines, the stream.
#include "tests/support/page_fixture.h"

#include "till/print/docsettings.h"

#include "kit/window.h"

#include <vector>

namespace {

using page_test::exists;
using page_test::slurp;
using page_test::spit;

// Drives the document settings through the global doc_settings: a test writes a small settings
// file, loads it, and reads back layout slots, printer names or output bytes. Both layouts are
// loaded into the same slot array, so the order of the load calls decides what a check sees.
// Missing keys are detected through the delays their notes cause, which the tests count instead of
// waiting. The second fixture adds a printer target that is a plain file, so that what open,
// drawer, cut and close send can be compared byte for byte. TearDown frees the settings before the
// directory fixture is torn down.
class DocSettings : public page_test::ShopDir {
 protected:
    void TearDown() override
    {
        free_document_settings();
        ShopDir::TearDown();
    }
    // Loads a settings file written from `text`.
    static void settings(const std::string& text)
    {
        spit("tq14.cho", text);
        load_document_settings("tq14.cho");
        // ASSERT_NE needs a function returning void and leaves only this helper when it fails, not
        // the calling test.
        ASSERT_NE(doc_settings.mf, nullptr);
    }
    // Counts the delays of 150 units, one for each missing-key note. The count runs on through a
    // test, so later checks add to earlier ones, as in 16 + 7 + 1.
    static int notes()
    {
        int n = 0;
        for (int d : kit::test::delays())
            n += d == 150;
        return n;
    }
    // Reads a slot of whichever layout was loaded last.
    static short v(int slot) { return doc_settings.document_layout[slot]; }
};

TEST_F(DocSettings, ShippedFileHoldsEveryKey)
{
    ASSERT_GE(load_document_settings(TQ_DATA_DIR "/tq14.cho"), 0);
    load_invoice_layout();
    short invoice[DL_SLOTS];
    // The invoice values are copied out here because load_receipt_layout below overwrites the same
    // array.
    std::memcpy(invoice, doc_settings.document_layout, sizeof invoice);
    load_receipt_layout();
    char name[31], init[31];
    read_printer_setting(LAYOUT_RECEIPT, name, init);
    EXPECT_STREQ(name, "LPT1");
    read_printer_setting(LAYOUT_INVOICE, name, init);
    EXPECT_STREQ(name, "PRN");
    EXPECT_STREQ(init, "");
    EXPECT_EQ(notes(), 0);  // no key missing
    EXPECT_EQ(kit::test::keys_left(), 0);

    // Receipt: a blank after the sample sellers' names (14 characters at most), then the
    // date, time and a voucher number of six digits fit the 40 characters, blank-separated.
    EXPECT_EQ(v(DL_OIKEA_MARGIN), 40);
    EXPECT_EQ(v(DL_SIVUN_PITUUS), 0);
    EXPECT_GE(v(DL_PVM_POS), 14 + 1);
    // Ten characters of date, three between, five of time and one blank make 19. With a right
    // margin of 40 the number must start at 34 or before, so the date can start at 15 at the
    // latest; together with the check above, only 15 and 34 pass.
    EXPECT_LE(v(DL_PVM_POS) + 10 + 3 + 5 + 1, v(DL_LASKUNO_POS));
    EXPECT_LE(v(DL_LASKUNO_POS) + 6, v(DL_OIKEA_MARGIN));
    EXPECT_EQ(v(DL_SUMMA_POS), 28);
    // Invoice: 80 columns; lines, reference and the 23-line giro in order.
    EXPECT_LE(invoice[DL_VASEN_MARGIN] + invoice[DL_OIKEA_MARGIN], 80);
    EXPECT_LT(invoice[DL_TUOTE_RIVI], invoice[DL_TUOTE_VIIMRIV]);
    EXPECT_LT(invoice[DL_TUOTE_VIIMRIV], invoice[DL_VIITE_RIVI]);
    EXPECT_LT(invoice[DL_VIITE_RIVI], invoice[DL_KUITTI_RIVI]);
    // The giro must end on the page: on a page of 72 lines it may start at 49 at the latest.
    EXPECT_LE(invoice[DL_KUITTI_RIVI], invoice[DL_SIVUN_PITUUS] - 23);
    EXPECT_LE(invoice[DL_ASIAKAS_RIVI] + 15, invoice[DL_SIVUN_PITUUS]);
    EXPECT_EQ(invoice[DL_PSIIRTO_MUOTO], 1);
    EXPECT_EQ(invoice[DL_SUMMA_POS], 64);

    EXPECT_EQ(read_form_choice(LAYOUT_RECEIPT), LAYOUT_RECEIPT);
    EXPECT_EQ(read_form_choice(LAYOUT_INVOICE), LAYOUT_INVOICE);
    EXPECT_EQ(read_delivery_list_switch(), DELIVERY_ASK);
    // The default -1 differs from the expected value, so a key missing from the file cannot pass.
    EXPECT_EQ(GetPrivateMfpInt("*LAATIKKO", "AVAA-1-KOODI", -1, doc_settings.mf), 7);
    EXPECT_EQ(GetPrivateMfpInt("*KUITTI-RIV", "KATKAISU-SIIRTO", -1, doc_settings.mf), 4);
    // ASSERT, since the lines below index the array by this count.
    ASSERT_EQ(doc_settings.advert_count, 2);
    EXPECT_STREQ(doc_settings.advert_lines[0], "Kiitos käynnistä!");
    EXPECT_STREQ(doc_settings.advert_lines[1], "Tervetuloa uudelleen!");
}

TEST_F(DocSettings, MissingKeysGiveTheirDefaults)
{
    // The file loads, but holds none of the sections asked for, so what follows comes from
    // defaults.
    settings("*MUU\nX 1\n");
    EXPECT_EQ(doc_settings.advert_count, 0);
    load_invoice_layout();
    EXPECT_EQ(notes(), 16);  // every reported invoice key, 1.5 s each
    const std::vector<std::pair<int, short>> invoice = {
        {DL_PSIIRTO_MUOTO, 0},  {DL_PSIIRTO_ESIP, 0},   {DL_MAKSUN_SAAJA, 0},
        {DL_SIVUN_PITUUS, 72},  {DL_PVM_RIVI, 2},       {DL_TUOTE_RIVI, 4},
        {DL_TUOTE_VIIMRIV, 46}, {DL_KUITTI_RIVI, 24},   {DL_LOGO_RIVI, 50},
        {DL_ASIAKAS_RIVI, 55},  {DL_VIITE_RIVI, 55},    {DL_VASEN_MARGIN, 4},
        {DL_OIKEA_MARGIN, 80},  {DL_TAPAHTUMA_POS, 45}, {DL_PVM_POS, 40},
        {DL_LASKUNO_POS, 60},   {DL_MAKSUTAPA_POS, 44}, {DL_PSIIRTO_VAS_M, 9},
        {DL_SUMMA_POS, 68}};
    for (auto [slot, want] : invoice)
        EXPECT_EQ(v(slot), want) << slot;

    load_receipt_layout();
    EXPECT_EQ(notes(), 16 + 7);  // page length, margin and label column are silent
    // This load follows the invoice one on purpose: DL_TUOTE_VIIMRIV held 46 and must now be 0, so
    // values of the previous layout may not linger in slots.
    const std::vector<std::pair<int, short>> receipt = {
        {DL_SIVUN_PITUUS, 0}, {DL_PVM_RIVI, 3},       {DL_TUOTE_RIVI, 5},     {DL_LOGO_RIVI, 1},
        {DL_VASEN_MARGIN, 0}, {DL_OIKEA_MARGIN, 40},  {DL_TAPAHTUMA_POS, 25}, {DL_PVM_POS, 25},
        {DL_LASKUNO_POS, 1},  {DL_MAKSUTAPA_POS, 12}, {DL_SUMMA_POS, 28},     {DL_TUOTE_VIIMRIV, 0},
        {DL_PSIIRTO_MUOTO, 0}};
    for (auto [slot, want] : receipt)
        EXPECT_EQ(v(slot), want) << slot;

    // No printer section: the key's own name, after a note.
    char name[31], init[31];
    read_printer_setting(LAYOUT_INVOICE, name, init);
    EXPECT_STREQ(name, "LASKU");
    EXPECT_STREQ(init, "");
    // One note for the pair: the missing name is reported, the missing init string is not.
    EXPECT_EQ(notes(), 16 + 7 + 1);
    // A missing key means AUTO, whereas a key with an empty value means ASK (see
    // SwitchesAndForms).
    EXPECT_EQ(read_delivery_list_switch(), DELIVERY_AUTO);
    EXPECT_EQ(read_form_choice(LAYOUT_RECEIPT), LAYOUT_INVOICE);  // cash prints as an invoice
}

TEST_F(DocSettings, MissingFileIsNotedAndDefaultsServe)
{
    std::vector<std::string> shown;
    for (int i = 0; i < 2; ++i) {
        // The hook is queued before its key, so it reads the note while the program waits and
        // Enter then dismisses it. Two rounds, as the missing file gives two notes.
        kit::test::at_wait([&] { shown.push_back(kit::error_text()); });
        kit::test::key(kit::K_ENTER);
    }
    EXPECT_EQ(load_document_settings("puuttuu.cho"), -1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "rakenna_mainos_taulu: tq14_clist_mfp on muodostamatta");
    load_receipt_layout();
    EXPECT_EQ(v(DL_OIKEA_MARGIN), 40);
    EXPECT_EQ(GetPrivateMfpInt("*LAATIKKO", "AVAA-1-KOODI", 3, doc_settings.mf), 3);
}

TEST_F(DocSettings, IntegerValues)
{
    settings(
        "*A\nSIVUN-PITUUS abc\nPVM-RIVI   -12x\nTUOTE-RIVI +7\nLOGO-RIVI 99999\nTYHJA\n"
        "*B\nX 1\n");
    struct Case {
        const char* section;
        const char* key;
        short want;
    };
    // Digits are read up to the first other character, so "-12x" gives -12 and "abc" gives 0.
    // 99999 is held to the largest short, 32767. A key without a value gives 0; only a missing key
    // or section gives the default, 55 here.
    const Case cases[] = {
        {"*A", "SIVUN-PITUUS", 0}, {"*A", "PVM-RIVI", -12},
        {"*A", "TUOTE-RIVI", 7},   {"*A", "LOGO-RIVI", 32767},
        {"*A", "TYHJA", 0},        {"*A", "PUUTTUU", 55},
        {"*C", "X", 55},           {"*B", "X", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateMfpInt(c.section, c.key, 55, doc_settings.mf), c.want) << c.key;
    // The integer reader itself reports nothing, even for missing keys.
    EXPECT_EQ(notes(), 0);
}

TEST_F(DocSettings, RowsAndColumnsStayInBounds)
{
    settings(
        "*KUITTI-RIV\nPVM-RIVI -5\nTUOTE-RIVI 30000\nLOGO-RIVI 1\n"
        "*KUITTI-POS\nVASEN-MARGIN -4\nOIKEA-MARGIN 500\nTAPAHTUMA-POS 1\nPVM-POS 1\nLASKUNO-POS "
        "1\n");
    load_receipt_layout();
    // Rows are held to 0..999 and columns to 0..127.
    EXPECT_EQ(v(DL_PVM_RIVI), 0);
    EXPECT_EQ(v(DL_TUOTE_RIVI), 999);
    EXPECT_EQ(v(DL_VASEN_MARGIN), 0);
    EXPECT_EQ(v(DL_OIKEA_MARGIN), 127);
    // The sum column is the right margin less 12, taken after the margin is limited: 127 - 12 =
    // 115, not 500 - 12. The default margin gives 40 - 12 = 28 the same way.
    EXPECT_EQ(v(DL_SUMMA_POS), 115);
}

TEST_F(DocSettings, PrinterRowBeforeItsInitRow)
{
    settings(
        "*KIRJOITTIMET\nKUITTI-INIT ABC\nKUITTI  LPT1\nLASKU lasku.txt   \nLASKU-INIT  XY  \n");
    char name[31], init[31];
    read_printer_setting(LAYOUT_RECEIPT, name, init);
    // The key matches as a prefix of the row, so "KUITTI" finds "KUITTI-INIT ABC" and the rest of
    // that row becomes the name. A settings file must therefore put the printer row before its
    // init row, as LASKU does here.
    EXPECT_STREQ(name, "-INIT ABC");  // the init row came first
    EXPECT_STREQ(init, "ABC");
    read_printer_setting(LAYOUT_INVOICE, name, init);
    EXPECT_STREQ(name, "lasku.txt");
    EXPECT_STREQ(init, "XY");
    EXPECT_EQ(notes(), 0);
}

TEST_F(DocSettings, SwitchesAndForms)
{
    struct Case {
        const char* value;
        short delivery;
    };
    // Longer words count like their beginnings: TILAUS as TILA, AUTOMAATTI as AUTO.
    const Case cases[] = {{"TILA", DELIVERY_NEVER}, {"TILAUS", DELIVERY_NEVER},
                          {"AUTO", DELIVERY_AUTO},  {"AUTOMAATTI", DELIVERY_AUTO},
                          {"KYSY", DELIVERY_ASK},   {"", DELIVERY_ASK}};
    for (const Case& c : cases) {
        // "Kuitti" in mixed case still selects the receipt form, and LASKU KUITTI sends invoices
        // to that form too.
        settings(std::string("*KIRJOITTIMET\nTOIMITUS-LISTA ") + c.value +
                 "\n*LOMAKKEET\nKUITTI Kuitti\nLASKU KUITTI\n");
        EXPECT_EQ(read_delivery_list_switch(), c.delivery) << c.value;
        EXPECT_EQ(read_form_choice(LAYOUT_RECEIPT), LAYOUT_RECEIPT);
        EXPECT_EQ(read_form_choice(LAYOUT_INVOICE), LAYOUT_RECEIPT);
    }
}

TEST_F(DocSettings, AdvertisementLines)
{
    struct Case {
        std::string rows;
        std::vector<std::string> lines;
    };
    // Keys are looked up from 0 upwards until one is missing. A line keeps 70 characters at most,
    // and a sixth line is ignored.
    const std::vector<Case> cases = {
        {"0 A\n1 B\n3 D\n", {"A", "B"}},  // stops at the missing 2
        {"0 A\n1\n3 D\n", {"A"}},         // an empty 1 is skipped, 2 still looked at
        {"0 A\n1\n2 C\n", {"A", "C"}},
        {"0A\n1 B\n", {}},  // key 0 is "0 " with a blank
        {"0 " + std::string(80, 'x') + "\n", {std::string(70, 'x')}},
        {"0 a\n1 b\n2 c\n3 d\n4 e\n5 f\n", {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        settings("*MAINOS\n" + c.rows);
        ASSERT_EQ(doc_settings.advert_count, static_cast<short>(c.lines.size())) << c.rows;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(doc_settings.advert_lines[i], c.lines[i]) << c.rows;
    }
}

// Receipts on LPT1, whose target is the file "lpt1.out".
class Device : public DocSettings {
 protected:
    void SetUp() override
    {
        DocSettings::SetUp();
        // Set anew for each test, because ReceiptInitAlone points the variable elsewhere.
        setenv("TQ_LPT1", "lpt1.out", 1);
    }
    // One receipt's drawer byte and paper cut; the bytes the printer got.
    static std::string drawer_and_cut(const std::string& rows)
    {
        // Removes the output of the previous case, so that old bytes cannot be taken for new ones.
        unlink("lpt1.out");
        // The rows come last, so a bare KATKAISU-KOODI row falls into *KUITTI-RIV, while rows
        // starting with *LAATIKKO open a section of their own.
        settings("*KIRJOITTIMET\nKUITTI LPT1\n*KUITTI-RIV\nKATKAISU-SIIRTO 2\n" + rows);
        // The layout kind selects the printer, so it must be set before the stream is opened.
        doc_settings.layout_kind = LAYOUT_RECEIPT;
        EXPECT_EQ(open_document_stream(), DOC_OPEN);
        doc_settings.page_line = 10;
        open_cash_drawer();
        cut_paper();
        // The two fed lines count towards the page position: 10 + 2 = 12.
        EXPECT_EQ(doc_settings.page_line, 12);
        // Closing comes before reading, since buffered bytes may not have reached the file yet.
        EXPECT_EQ(close_document_stream(), 0);
        return slurp("lpt1.out");
    }
};

TEST_F(Device, CutCodes)
{
    struct Case {
        const char* code;
        std::string bytes;
    };
    // Each code is a field of up to three characters followed by a comma, and at most five are
    // sent. "000" means no cut, yet a single "0" sends a zero byte.
    const Case cases[] = {
        {"027,105", "\x1b\x69"},
        {"27,105", "\x1b"},  // the first field takes "27," and the scan stops
        {"0001", ""},
        {"000", ""},
        {"0", std::string(1, '\0')},
        {"029,086,001", "\x1d\x56\x01"},
        {"001,002,003,004,005,006", "\x01\x02\x03\x04\x05"},
        {"027,010,013", "\x1b\x0a\x0d"},  // control bytes are not turned into CR LF
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawer_and_cut(std::string("KATKAISU-KOODI ") + c.code + "\n"),
                  "\r\n\r\n" + c.bytes)
            << c.code;
    EXPECT_EQ(drawer_and_cut(""), "\r\n\r\n");  // default "000"
}

TEST_F(Device, DrawerByte)
{
    EXPECT_EQ(drawer_and_cut("*LAATIKKO\nAVAA-1-KOODI 7\n"), "\x07\r\n\r\n");
    // Only the low byte goes out: 256 is not 0, so a byte is sent, and its value is 0. A setting
    // of 0 sends nothing.
    EXPECT_EQ(drawer_and_cut("*LAATIKKO\nAVAA-1-KOODI 256\n"), std::string(1, '\0') + "\r\n\r\n");
    EXPECT_EQ(drawer_and_cut("*LAATIKKO\nAVAA-1-KOODI 0\n"), "\r\n\r\n");
    // The drawer byte 10 stays a bare line feed, while the line feeds of the paper feed become CR
    // LF.
    EXPECT_EQ(drawer_and_cut("*LAATIKKO\nAVAA-1-KOODI 10\n"), "\n\r\n\r\n");
}

TEST_F(Device, FilesGetNoCutBytesAndUtf8)
{
    // A name that only begins like a device is a file too.
    for (std::string file : {"kuitti.txt", "LPT1KUITTI.TXT", "PRNKUITIT"}) {
        settings("*KIRJOITTIMET\nKUITTI " + file +
                 "\nKUITTI-INIT ALKU\n*KUITTI-RIV\nKATKAISU-SIIRTO 1\nKATKAISU-KOODI 027,105\n");
        doc_settings.layout_kind = LAYOUT_RECEIPT;
        ASSERT_EQ(open_document_stream(), DOC_OPEN) << file;
        EXPECT_FALSE(document_to_device()) << file;
        std::fputs("K\x8eTEINEN\n", doc_settings.document_stream);
        cut_paper();
        EXPECT_EQ(close_document_stream(), 0);
        // In a file the init string has a line of its own, the feed leaves one blank line, line
        // ends stay LF, and CP437 byte 8E becomes the UTF-8 pair C3 84.
        EXPECT_EQ(slurp(file), "ALKU\nK\xc3\x84TEINEN\n\n") << file;

        // The file is emptied for each document.
        ASSERT_EQ(open_document_stream(), DOC_OPEN);
        EXPECT_EQ(close_document_stream(), 0);
        EXPECT_EQ(slurp(file), "ALKU\n") << file;
    }
}

int not_ready(const char*)
{
    return 0x28;
}

TEST_F(Device, RefusedAndFailingOutputs)
{
    settings("*KIRJOITTIMET\nKUITTI LPT1\nLASKU ei/ole/lasku.txt\n");
    set_printer_status_provider(not_ready);
    // The key is queued beforehand for the question that this printer status raises; 'e' declines.
    kit::test::key('e');
    doc_settings.layout_kind = LAYOUT_RECEIPT;
    EXPECT_EQ(open_document_stream(), DOC_DECLINED);
    EXPECT_EQ(doc_settings.document_stream, nullptr);
    EXPECT_FALSE(exists("lpt1.out"));
    // The provider is global, so it is removed before the next outputs are opened.
    set_printer_status_provider(nullptr);

    doc_settings.layout_kind = LAYOUT_INVOICE;
    EXPECT_EQ(open_document_stream(), DOC_CANNOT_OPEN);

    if (exists("/dev/full")) {
        settings("*KIRJOITTIMET\nLASKU /dev/full\n");
        ASSERT_EQ(open_document_stream(), DOC_OPEN);
        std::fputs("rivi\n", doc_settings.document_stream);
        // /dev/full takes the open but fails writes for lack of space. Buffering can hide that
        // from fputs, so the result of the close is what tells whether the document got out.
        EXPECT_EQ(close_document_stream(), -1);  // never counted as printed
    }
}

TEST_F(Device, ReceiptInitAlone)
{
    settings("*KIRJOITTIMET\nKUITTI LPT1\nKUITTI-INIT \x1b@\nLASKU PRN\n");
    // Starts from the invoice kind to show that send_receipt_init switches to the receipt layout
    // itself and leaves it selected.
    doc_settings.layout_kind = LAYOUT_INVOICE;
    EXPECT_EQ(send_receipt_init(), 0);
    EXPECT_EQ(slurp("lpt1.out"), "\x1b@\r\n");
    EXPECT_EQ(doc_settings.layout_kind, LAYOUT_RECEIPT);

    // A spool queue would print a job of its own: nothing is sent.
    std::string cmd = std::string("|") + TQ_SUPPORT_DIR "/fake_lp.sh";
    setenv("TQ_LPT1", cmd.c_str(), 1);
    // Sending nothing still counts as success, so the result is 0 here and for the file below.
    EXPECT_EQ(send_receipt_init(), 0);
    EXPECT_FALSE(exists("job.bin"));

    // A file gets nothing either.
    settings("*KIRJOITTIMET\nKUITTI kuitti.txt\nKUITTI-INIT \x1b@\n");
    EXPECT_EQ(send_receipt_init(), 0);
    EXPECT_FALSE(exists("kuitti.txt"));
}

}  // namespace
