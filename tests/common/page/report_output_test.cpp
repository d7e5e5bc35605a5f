// The output set-up of the reports and lists: output kind, file prompt,
// printer test, open code, layout defaults and the list's own section.
#include "tests/support/page_fixture.h"

#include "common/choice.h"
#include "common/report_output.h"
#include "common/siv_layout.h"
#include "kit/memfile.h"
#include "kit/window.h"

namespace {

using page_test::ShopDir;
using page_test::slurp;
using page_test::spit;

// Runs the reports' output set-up against a choice file and checks what it leaves in the global
// siv_prms, then writes short lists through the engine to see where they land. The set-up first
// settles the output kind and asks for a file or tests the printer; only when that succeeds does
// it write the layout defaults and, last, the list's own section. Its input includes the sizes and
// strings earlier lookups left in siv_prms, so a test must seed these before calling it. The code
// array ends with a null pointer.
const char* const report_codes[] = {"KASSALAS", "KUMKASSA", nullptr};
// The first two strings open the message for an unknown list code, as in "TQ081: kassa_prms
// listatunnus 'OUTO'".
const report_program reports = {"TQ081: ", "kassa_prms", report_codes};

// The status given for every printer until a test changes it; the fixture puts it back to 0 before
// each test.
int printer_answer = 0;
int fixed_status(const char*)
{
    return printer_answer;
}

class Output : public ShopDir {
 protected:
    void SetUp() override
    {
        ShopDir::SetUp();
        mf_ = load_choice_file(TQ_TEST_DIR "/fixtures/output.cho");
        ASSERT_NE(mf_, nullptr);
        printer_answer = 0;
        set_printer_status_provider(fixed_status);
        // The set-up takes the page number column from this width: 120 - 8 = 112.
        siv_prms.row_length = 120;  // as a paper lookup left them
        siv_prms.page_length = 48;
    }
    void TearDown() override
    {
        kit::mf_free(mf_);
        ShopDir::TearDown();
    }
    short setup(const char* list, const char* device)
    {
        // A kind the set-up never delivers, so a test can tell that an abandoned set-up left it
        // unwritten.
        kind_ = '?';
        return report_output_prms(reports, list, device, mf_, &kind_);
    }
    // A list of one line through the engine with the set-up's kind.
    void write_list(const char* line)
    {
        // The set-up's 4 title lines and 2 skipped lines would not fit the page of 3, and its
        // column 112 would be refused for a row of 80. With them cleared, one printed line and the
        // close give exactly three lines: "eka" becomes "eka\n\n\n".
        siv_prms.title_lines = 0;
        siv_prms.title_skip = 0;
        siv_prms.pageno_row = siv_prms.pageno_col = 0;
        siv_prms.bottom_skip = 0;
        siv_prms.page_length = 3;
        ASSERT_EQ(call(SIV_INIT, "", kind_), SIV_OK);
        call(SIV_PRINT, line, kind_);
        call(SIV_CLOSE, " ", kind_);
    }
    // Answers the file prompt with a typed name (and the existing-file menu).
    static void type_name(const char* name, std::initializer_list<int> menu = {})
    {
        kit::test::type(name);
        kit::test::key(kit::K_ENTER);
        kit::test::keys(menu);
    }
    kit::MemFile* mf_ = nullptr;
    char kind_ = '?';
};

// A printer name counts in all capitals or all small letters, with or without a colon, but not in
// mixed case. The screen's name must match exactly. Whatever is neither, even an empty code, is a
// file.
TEST(OutputKind, FromTheDeviceCode)
{
    struct Case {
        const char* device;
        char kind;
    };
    const Case cases[] = {
        {"PRN", 'P'},     {"LPT2", 'P'}, {"lpt1:", 'P'},  {"lpt1x", 'L'},
        {"COMX", 'L'},    {"Lpt1", 'L'}, {"NÄYTTÖ", 'N'}, {"näyttö", 'L'},
        {"NÄYTTÖ2", 'L'}, {"", 'L'},     {"LISTA", 'L'},  {"PRNLISTA", 'L'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report_output_kind(c.device), c.kind) << c.device;
}

TEST_F(Output, ScreenGetsTheDefaultsAndStartsAnew)
{
    // Left-overs of an earlier list must not survive.
    siv_prms.open_code = 1;
    siv_prms.heading_lines = 3;
    siv_prms.footer_lines = 2;
    siv_prms.footer_skip = 1;
    siv_prms.heading_skip = 5;
    // Shows the order of precedence: the list's section replaces the string the device left.
    std::strcpy(siv_prms.init_string, "laitteen");
    ASSERT_EQ(setup("KUMKASSA", "NÄYTTÖ"), 0);
    EXPECT_EQ(kind_, 'N');
    EXPECT_STREQ(siv_prms.file_name, "TQLISTA.$$$");
    EXPECT_EQ(siv_prms.open_code, 0);
    EXPECT_EQ(siv_prms.title_lines, 4);
    EXPECT_EQ(siv_prms.title_skip, 2);
    EXPECT_EQ(siv_prms.heading_lines, 0);
    EXPECT_EQ(siv_prms.heading_skip, 0);
    EXPECT_EQ(siv_prms.footer_lines, 0);
    EXPECT_EQ(siv_prms.footer_skip, 0);
    EXPECT_EQ(siv_prms.blank_line_after, 0);
    EXPECT_EQ(siv_prms.pageno_row, 3);
    EXPECT_EQ(siv_prms.pageno_col, 112);
    EXPECT_EQ(siv_prms.row_length, 120);
    EXPECT_EQ(siv_prms.page_length, 60);  // its section
    EXPECT_EQ(siv_prms.left_margin, 0);   // "x" has no digits
    EXPECT_STREQ(siv_prms.init_string, "listan alku");
    EXPECT_EQ(kit::test::keys_left(), 0);  // nothing asked
}

// Every layout number of the settings, from the device, the paper and the
// list's sections, is read by its leading digits: a sign is no digit.
TEST_F(Output, LayoutNumbersAreReadByTheirLeadingDigits)
{
    struct Case {
        const char* value;
        short number;
    };
    const Case cases[] = {
        {"4", 4}, {"-5", 0}, {"+5", 0}, {"x", 0}, {"007", 7}, {"12 mm", 12}, {"99999999", 32767},
    };
    for (const Case& c : cases) {
        // Builds a choice file with the same value in every number row. Names with a star open a
        // section and get no value.
        std::string cho = "*TLAITE\nKOE      Koelaite                 KOEPAP\n";
        for (std::string row :
             {"*KOE", "TOP-SKIP", "BOTTOM-SKIP", "FORMFEED", "*KOEPAP", "PAGELENGTH", "*KASSALAS",
              "ROWLENGTH", "LEFT-MARGIN", "BLANK-LINE-AFTER"})
            cho += row[0] == '*' ? row + "\n" : row + " " + c.value + "\n";
        spit("luvut.cho", cho);
        kit::MemFile* mf = load_choice_file("luvut.cho");
        ASSERT_NE(mf, nullptr);
        char name[21], paper[9], paper_name[21];
        // The three calls read different sections: the device gives the skips and the form feed,
        // the paper it names gives the page length, and the set-up reads the list's section. Each
        // field checked below thus comes through its own lookup.
        EXPECT_EQ(SIV_laitetunnus("KOE", name, paper, mf), 1);
        siv_paper(paper, paper_name, mf);
        kind_ = '?';
        // The screen is used because it asks nothing, so no keys are needed.
        EXPECT_EQ(report_output_prms(reports, "KASSALAS", "NÄYTTÖ", mf, &kind_), 0);
        kit::mf_free(mf);
        // Also shows that the set-up leaves the device's and the paper's numbers as they were.
        // 99999999 does not wrap round but stops at 32767, the largest short.
        EXPECT_EQ(siv_prms.top_skip, c.number) << c.value;
        EXPECT_EQ(siv_prms.bottom_skip, c.number) << c.value;
        EXPECT_EQ(siv_prms.formfeed, c.number) << c.value;
        EXPECT_EQ(siv_prms.page_length, c.number) << c.value;
        EXPECT_EQ(siv_prms.row_length, c.number) << c.value;
        EXPECT_EQ(siv_prms.left_margin, c.number) << c.value;
        EXPECT_EQ(siv_prms.blank_line_after, c.number) << c.value;
    }
}

// The column is computed from the paper's 120 before the list's section narrows the row to 80, and
// it is not corrected afterwards.
TEST_F(Output, PageNumberColumnComesFromThePaper)
{
    ASSERT_EQ(setup("KASSALAS", "NÄYTTÖ"), 0);
    EXPECT_EQ(siv_prms.row_length, 80);
    EXPECT_EQ(siv_prms.pageno_col, 112);  // the engine's start refuses it
    EXPECT_EQ(siv_prms.left_margin, 4);
    EXPECT_EQ(siv_prms.blank_line_after, 1);
}

// The steps build on each other: each finds the file and the open code the previous one left in
// siv_prms. The open code must be decided afresh every time, or one extended list would make all
// later ones append.
TEST_F(Output, OnlyAFileChosenToExtendIsAppendedTo)
{
    // A new file starts anew.
    type_name("lista.txt");
    ASSERT_EQ(setup("KASSALAS", "LISTA"), 0);
    EXPECT_EQ(kind_, 'L');
    EXPECT_STREQ(siv_prms.file_name, "lista.txt");
    EXPECT_EQ(siv_prms.open_code, 0);
    write_list("eka");
    EXPECT_EQ(slurp("lista.txt"), "eka\n\n\n");

    // Extended: the proposal is the previous name; "Lisää vanhan perään".
    bool proposed = false;
    // The hook looks at the prompt before the Enter accepts the proposed name.
    kit::test::at_wait([&] { proposed = kit::test::find("lista.txt"); });
    kit::test::key(kit::K_ENTER);
    // One step down picks extending; two, used further below, pick overwriting.
    kit::test::keys({kit::K_DOWN, kit::K_ENTER});
    ASSERT_EQ(setup("KASSALAS", "LISTA"), 0);
    EXPECT_TRUE(proposed);
    EXPECT_EQ(siv_prms.open_code, 1);
    write_list("toka");
    EXPECT_EQ(slurp("lista.txt"), "eka\n\n\ntoka\n\n\n");

    // Then the screen: its own file, never appended to.
    ASSERT_EQ(setup("KASSALAS", "NÄYTTÖ"), 0);
    EXPECT_EQ(siv_prms.open_code, 0);
    write_list("ruutu");
    // A second start of the same screen list replaces the first, so only "ruutu2" remains.
    write_list("ruutu2");
    EXPECT_EQ(slurp(siv_screen_file()), "ruutu2\n\n\n");

    // Overwritten ("Kirjoittaa entisen päälle").
    type_name("lista.txt", {kit::K_DOWN, kit::K_DOWN, kit::K_ENTER});
    ASSERT_EQ(setup("KASSALAS", "LISTA"), 0);
    EXPECT_EQ(siv_prms.open_code, 0);
    write_list("kolmas");
    EXPECT_EQ(slurp("lista.txt"), "kolmas\n\n\n");
    EXPECT_EQ(kit::test::keys_left(), 0);
}

// The prompt comes before any change to siv_prms, so after Esc the previous list's set-up is
// intact and the caller gets -1.
TEST_F(Output, QuitFilePromptChangesNothing)
{
    std::strcpy(siv_prms.file_name, "vanha.txt");
    siv_prms.open_code = 1;
    siv_prms.title_lines = 1;
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(setup("KASSALAS", "LISTA"), -1);
    EXPECT_EQ(kind_, '?');
    EXPECT_STREQ(siv_prms.file_name, "vanha.txt");
    EXPECT_EQ(siv_prms.open_code, 1);
    EXPECT_EQ(siv_prms.title_lines, 1);
}

TEST_F(Output, PrinterTakesItsInitStringAndIsTested)
{
    // A leftover from an extended file; a printer must not inherit it.
    siv_prms.open_code = 1;
    ASSERT_EQ(setup("KASSALAS", "LPT2"), 0);
    EXPECT_EQ(kind_, 'P');
    EXPECT_STREQ(siv_prms.file_name, "LPT2");
    EXPECT_EQ(siv_prms.open_code, 0);
    EXPECT_STREQ(siv_prms.init_string, "12345678901234567890123456789");  // 29

    // The list's section has the last word.
    ASSERT_EQ(setup("KUMKASSA", "LPT2"), 0);
    EXPECT_STREQ(siv_prms.init_string, "listan alku");

    // A printer out of paper, given up: nothing changes.
    std::strcpy(siv_prms.init_string, "ennallaan");
    std::strcpy(siv_prms.file_name, "lista.txt");
    // The status that asks about paper; the 'e' queued below gives up. The printer is tested
    // before the name and the init string are stored, so both keep their old values.
    printer_answer = 0x28;
    bool asked = false;
    kit::test::at_wait([&] { asked = kit::test::find("Kirjoitin (LPT2) on vailla paperia"); });
    kit::test::key('e');
    EXPECT_EQ(setup("KASSALAS", "LPT2"), -1);
    EXPECT_TRUE(asked);
    EXPECT_STREQ(siv_prms.file_name, "lista.txt");
    EXPECT_STREQ(siv_prms.init_string, "ennallaan");
}

TEST_F(Output, PrinterOutputGoesToItsTarget)
{
    ASSERT_EQ(setup("KASSALAS", "LPT2"), 0);
    // Cleared so that the target holds nothing but the printed lines.
    siv_prms.init_string[0] = '\0';
    write_list("rivi");
    // The open code is 0, which for a file would start anew, yet the printer's target keeps both
    // lists. Its lines end in \r\n, unlike the plain \n in list files.
    write_list("rivi");
    EXPECT_EQ(slurp("LPT2.prn"), "rivi\r\n\r\n\r\nrivi\r\n\r\n\r\n");  // a device appends
}

// An unknown code is not a failure: after the message the set-up goes on and returns 0. The title
// and page number fields get 0 in place of the 4, 2, 3 and 112 a known report receives.
TEST_F(Output, UnknownListCodeIsAnnouncedAndGetsZeros)
{
    std::string shown;
    kit::test::at_wait([&] { shown = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    ASSERT_EQ(setup("OUTO", "NÄYTTÖ"), 0);
    EXPECT_EQ(shown, "TQ081: kassa_prms listatunnus 'OUTO'");
    EXPECT_EQ(siv_prms.title_lines, 0);
    EXPECT_EQ(siv_prms.title_skip, 0);
    EXPECT_EQ(siv_prms.pageno_row, 0);
    EXPECT_EQ(siv_prms.pageno_col, 0);
    EXPECT_EQ(siv_prms.left_margin, 0);
    EXPECT_EQ(siv_prms.row_length, 70);  // its section still read

    // Codes compare whole and by case.
    kit::test::key(kit::K_ENTER);
    // "kassalas" is not KASSALAS, so the message comes again and takes the second Enter, as the
    // empty queue confirms.
    ASSERT_EQ(setup("kassalas", "NÄYTTÖ"), 0);
    EXPECT_EQ(siv_prms.title_lines, 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
}

}  // namespace
