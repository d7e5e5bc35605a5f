// The start's layout checks, the report and its dump, the paper and device
// lookups, the printer readiness check and the Esc test.
#include "tests/support/golden.h"
#include "tests/support/page_fixture.h"

#include "common/choice.h"
#include "common/siv_layout.h"
#include "kit/memfile.h"
#include "kit/window.h"

#include <functional>
#include <vector>

namespace {

using page_test::exists;
using page_test::ShopDir;
using page_test::slurp;

// Drives the list engine's start and its lookups through the global siv_prms and compares fields,
// messages and files with fixed values. The Layout tests set the fields and start the engine,
// while Lookups fills them from a loaded choice file and Ready answers printer status queries from
// a script. Questions and error windows wait for a key, so a test queues its keys, and any hook
// that reads the screen, before the call that will wait. Keys left afterwards show that an
// expected question did not come.
class Layout : public ShopDir {
 protected:
    // Refused starts wait for a key; returns the error window's text.
    static std::string refused_start(char kind = 'L')
    {
        // The hook fills this while the window is still up; after the call returns, the Enter has
        // already dismissed it. If no window comes, the text stays empty and the caller's
        // comparison fails.
        std::string shown;
        kit::test::at_wait([&] { shown = kit::error_text(); });
        kit::test::key(kit::K_ENTER);
        short rc = call(SIV_INIT, "", kind);
        EXPECT_EQ(rc, SIV_ERROR);
        // A refused start must leave the phase at 0, so that a corrected layout can be started
        // without a reset, as SumRuleLeavesOneBodyLine does.
        EXPECT_EQ(siv_prms.phase, 0);
        return shown;
    }
};

// Each case spoils an otherwise accepted 80 by 72 layout. Cases with two bad fields fix the order
// of the checks: the message must name the one tested first, so reordering the engine's checks
// fails here even if each bound stays right.
TEST_F(Layout, BoundsAreCheckedInOrder)
{
    struct Case {
        std::function<void()> change;
        const char* text;  // nullptr: accepted
    };
    const Case cases[] = {
        {[] {}, nullptr},
        {[] {
             // The largest accepted sizes; the cases after this one go one past each, 134 and 73.
             siv_prms.row_length = 133;
             siv_prms.page_length = 72;
         },
         nullptr},
        {[] { siv_prms.row_length = 134; }, "Rivinpituus virheellinen"},
        {[] {
             // Both lengths are out of range, and the row length must be reported.
             siv_prms.row_length = 0;
             siv_prms.page_length = 0;
         },
         "Rivinpituus virheellinen"},
        {[] { siv_prms.page_length = 73; }, "Sivunpituus virheellinen"},
        {[] {
             // The top skip is judged before the title lines, although both are too large.
             siv_prms.top_skip = 73;
             siv_prms.title_lines = 7;
         },
         "Top-Skip virheellinen"},
        {[] { siv_prms.title_lines = 7; }, "Yläotsikon rivimäärä virheellinen"},
        {[] { siv_prms.title_skip = -1; }, "Title_Skip virheellinen"},
        {[] { siv_prms.heading_lines = 7; }, "Riviotsikkojen rivimäärä virheellinen"},
        {[] { siv_prms.heading_skip = 73; }, "Heading-Skip virheellinen"},
        {[] { siv_prms.footer_lines = 7; }, "Alaotsikoilla liikaa rivejä"},
        {[] { siv_prms.footer_skip = 100; }, "Footer-Skip virheellinen"},
        {[] { siv_prms.bottom_skip = -3; }, "Bottom-Skip virheellinen"},
        {[] { siv_prms.pageno_row = 73; }, "Sivulaskurin paikka virheellinen: row=73, col=0"},
        {[] { siv_prms.pageno_col = 81; }, "Sivulaskurin paikka virheellinen: row=0, col=81"},
        // A heading skip of 50 passes its own bound; the sum judges it.
        {[] {
             siv_prms.row_length = 40;
             siv_prms.heading_skip = 50;
         },
         nullptr},
        {[] {
             // 30 + 50 = 80 lines exceed the page of 72, though each skip is within its own bound
             // of 72.
             siv_prms.row_length = 40;
             siv_prms.heading_skip = 50;
             siv_prms.top_skip = 30;
         },
         "Sivun koko virheellinen"},
        {[] {
             // The missing file name is reported before the row length of 999, so the name is
             // checked ahead of the sizes.
             siv_prms.file_name[0] = '\0';
             siv_prms.row_length = 999;
         },
         "Tiedostonimi antamatta!"},
        {[] { std::strcpy(siv_prms.file_name, "ei/ole/hakemistoa.txt"); }, "Tiedostonavaus ei ok"},
    };
    for (const Case& c : cases) {
        // Start from a known state each time, since an accepted case leaves its list open and a
        // second start would then be refused.
        siv_reset();
        plain_layout(80, 72, "raja.txt");
        c.change();
        if (c.text == nullptr) {
            EXPECT_EQ(call(SIV_INIT), SIV_OK);
            EXPECT_STREQ(siv_prms.error_text, "Alustus Ok, _P_SIV1, Ver 1.04");
            EXPECT_EQ(kit::test::keys_left(), 0);  // nothing shown
            continue;
        }
        std::string shown = refused_start();
        EXPECT_STREQ(siv_prms.error_text, c.text);
        std::string want =
            std::string("SIV_3:  Error: _p_siv1: t=0 p=9 ") + c.text + " siv_prms.log";
        // The window shows at most 80 characters, without trailing blanks. The prefix takes 32 and
        // "Sivulaskurin paikka virheellinen: row=73, col=0" 47, which makes 79; the cut keeps only
        // the blank before the log name, and the loop below drops it.
        want.resize(80 < want.size() ? 80 : want.size());
        while (!want.empty() && want.back() == ' ')
            want.pop_back();
        EXPECT_EQ(shown, want) << c.text;
    }
}

// The fixed parts may take at most page length minus one. Here 4 + 2 + 1 + 2 + 1 = 10 fills the
// page of 10 and is refused.
TEST_F(Layout, SumRuleLeavesOneBodyLine)
{
    plain_layout(80, 10, "summa.txt");
    siv_prms.top_skip = 4;
    siv_prms.title_lines = 2;
    siv_prms.title_skip = 1;
    siv_prms.heading_lines = 2;
    siv_prms.heading_skip = 1;
    refused_start();
    EXPECT_STREQ(siv_prms.error_text, "Sivun koko virheellinen");
    EXPECT_TRUE(tqtest::matches_golden("siv_prms.log", slurp("siv_prms.log")));

    // Now 9 of the 10 lines are taken and one is left for the body.
    siv_prms.heading_skip = 0;
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    EXPECT_EQ(siv_prms.lines_left, 1);
    EXPECT_EQ(siv_hold.capacity, 1);

    // A second start while the list is open changes nothing.
    kit::test::key(kit::K_ENTER);
    // The refusal waits for a key like any other, hence the Enter queued before it.
    EXPECT_EQ(call(SIV_INIT), SIV_ERROR);
    EXPECT_STREQ(siv_prms.error_text, "Alustus on jo suoritettu!");
    EXPECT_EQ(siv_prms.phase, 1);
    // The single body line fills the page, so the first print already reports its end. It also
    // shows that the refused second start left the open list usable.
    EXPECT_EQ(call(SIV_PRINT, "yksi"), SIV_PAGE_ENDED);
}

// The page number column is worked out from the paper's width, but the start checks it against the
// final row length: 112 lies beyond 80 and is refused.
TEST_F(Layout, PageNumberColumnFromPaperAndListSection)
{
    // A4-VAAKA (120) with the report defaults, then the list's ROWLENGTH 80.
    char name[21] = "";
    kit::MemFile* mf = load_choice_file(TQ_TEST_DIR "/fixtures/lists.cho");
    ASSERT_NE(mf, nullptr);
    siv_paper("A4-VAAKA", name, mf);
    kit::mf_free(mf);
    std::strcpy(siv_prms.file_name, "lista.txt");
    siv_prms.title_lines = 4;
    siv_prms.title_skip = 2;
    siv_prms.pageno_row = 3;
    siv_prms.pageno_col = static_cast<short>(120 - 8);
    // Set after the column, in the order the report set-up follows; the column is not recomputed
    // for the narrower row.
    siv_prms.row_length = 80;
    refused_start();
    EXPECT_STREQ(siv_prms.error_text, "Sivulaskurin paikka virheellinen: row=3, col=112");
    // The layout is refused before the output file is created.
    EXPECT_FALSE(exists("lista.txt"));
}

class Lookups : public ShopDir {
 protected:
    void SetUp() override
    {
        // The base set-up comes first and its tear-down last, so the choice file is loaded and
        // freed within the base fixture's lifetime.
        ShopDir::SetUp();
        mf_ = load_choice_file(TQ_TEST_DIR "/fixtures/lists.cho");
        ASSERT_NE(mf_, nullptr);
    }
    void TearDown() override
    {
        kit::mf_free(mf_);
        ShopDir::TearDown();
    }
    kit::MemFile* mf_ = nullptr;
};

TEST_F(Lookups, ListAndOrderNames)
{
    char out[32];
    EXPECT_EQ(siv_list_name("KASSALAS", out, mf_), 1);
    EXPECT_STREQ(out, "Kassalaskelma");
    EXPECT_EQ(siv_list_name("KUMKASSA", out, mf_), 1);
    EXPECT_STREQ(out, "Kumulatiivinen kassa");  // 20 characters
    // Old text in the buffer shows that a failed lookup empties it instead of leaving the previous
    // name.
    std::strcpy(out, "vanha");
    EXPECT_EQ(siv_list_name("HINNASTO", out, mf_), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(siv_order_name("PÄIVÄ", out, mf_), 1);
    EXPECT_STREQ(out, "Päivittäin");
    EXPECT_EQ(siv_order_name("VUOSI", out, mf_), 0);
    EXPECT_STREQ(out, "");
}

// An unknown code gives 80 by 70 and leaves the name alone. The result does not tell whether the
// name was written: TARRA returns 0 but still delivers its name and a page length of 30.
TEST_F(Lookups, Papers)
{
    struct Case {
        const char* code;
        int result;
        short row, page;
        const char* name;
    };
    const Case cases[] = {
        {"JL-VAAKA", 1, 133, 48, "Jatkolomake, vaaka"},
        {"JL-PYSTY", 1, 80, 72, "Jatkolomake, pysty"},
        {"A4-VAAKA", 1, 132, 48, "A4, vaaka"},  // its section sets ROWLENGTH 132
        {"A4-PYSTY", 1, 80, 70, "A4, pysty"},
        {"24-PYSTY", 1, 80, 24, "24 riviä, pysty"},
        {"POSTIENN", 1, 80, 24, "Postiennakko"},
        {"TARRA", 0, 80, 30, "Tarra-arkki"},
        {"XYZ", 0, 80, 70, "ennallaan"},
        {"a4-vaaka", 0, 80, 70, "ennallaan"},  // codes compare exactly
    };
    for (const Case& c : cases) {
        char name[21] = "ennallaan";
        // No paper has the size 1, so a lookup that skipped either field would show.
        siv_prms.row_length = siv_prms.page_length = 1;
        EXPECT_EQ(siv_paper(c.code, name, mf_), c.result) << c.code;
        EXPECT_EQ(siv_prms.row_length, c.row) << c.code;
        EXPECT_EQ(siv_prms.page_length, c.page) << c.code;
        EXPECT_STREQ(name, c.name) << c.code;
    }
}

TEST_F(Lookups, Devices)
{
    char name[21], paper[9];
    EXPECT_EQ(SIV_laitetunnus("PRN", name, paper, mf_), 1);
    EXPECT_STREQ(name, "Kirjoitin PRN");
    EXPECT_STREQ(paper, "A4-PYSTY");
    EXPECT_EQ(siv_prms.top_skip, 3);
    EXPECT_EQ(siv_prms.bottom_skip, 2);
    EXPECT_EQ(siv_prms.formfeed, 1);
    // The literal is split because a hex escape takes every hex digit that follows: in one piece
    // the E would become part of the escape.
    EXPECT_STREQ(siv_prms.init_string,
                 "\x1b"
                 "E");

    EXPECT_EQ(SIV_laitetunnus("LPT2", name, paper, mf_), 1);
    EXPECT_STREQ(paper, "A4-VAAKA");
    // The PRN lookup left 3 here and 1 in formfeed, so each lookup must set the fields anew and
    // not only those its section names.
    EXPECT_EQ(siv_prms.top_skip, 0);
    EXPECT_EQ(siv_prms.formfeed, 0);
    EXPECT_STREQ(siv_prms.init_string, "123456789012345678901234567890");

    EXPECT_EQ(SIV_laitetunnus("NÄYTTÖ", name, paper, mf_), 1);
    EXPECT_STREQ(name, "Näyttö");
    EXPECT_STREQ(paper, "24-PYSTY");

    // Unknown: beep and a note; the defaults, then its own section.
    std::string shown;
    kit::test::at_wait([&] { shown = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    // The beep count runs on, so only the difference across the call is compared.
    int beeps = kit::test::beeps();
    EXPECT_EQ(SIV_laitetunnus("LPT9", name, paper, mf_), 0);
    EXPECT_EQ(shown, "SIV_laitetunnus: 'LPT9' ei löytynyt!");
    EXPECT_EQ(kit::test::beeps(), beeps + 1);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(paper, "");
    EXPECT_EQ(siv_prms.bottom_skip, 5);
    EXPECT_EQ(siv_prms.top_skip, 0);
    EXPECT_STREQ(siv_prms.init_string, "");
}

// These are globals because the status provider is a bare function with no object to hold its
// script. Ready clears both before each test.
std::vector<std::string> asked;
std::vector<int> statuses;

int scripted_status(const char* device)
{
    asked.push_back(device);
    // An exhausted script answers 0, which asks no question. The test therefore compares the
    // number of queries as well, or an extra one would go unnoticed.
    if (statuses.empty())
        return 0;
    int st = statuses.front();
    statuses.erase(statuses.begin());
    return st;
}

class Ready : public ShopDir {
 protected:
    void SetUp() override
    {
        ShopDir::SetUp();
        asked.clear();
        statuses.clear();
        set_printer_status_provider(scripted_status);
    }
};

// Each answer to a question ends or repeats the test: 'k' queries the printer again and 'e' gives
// up with -1. With {0x08, 0x08} and {'k', 'e'} the first OFFLINE is retried, the second given up.
// 0x28 contains the 0x08 that alone gives OFFLINE, so the paper question must take precedence.
TEST_F(Ready, TestsThePrinterTheNameDenotes)
{
    struct Case {
        const char* name;
        std::vector<int> statuses;
        std::vector<int> answers;
        int result;
        const char* text;  // the question's first line, nullptr: no question
    };
    const std::vector<Case> cases = {
        {"LPT2", {0}, {}, 0, nullptr},
        {"COM1", {0x90}, {}, 0, nullptr},  // selected and not busy: no trouble bit
        {"LPT2", {0x28}, {'e'}, -1, "Kirjoitin (LPT2) on vailla paperia"},
        {"PRN", {0x30, 0}, {'k'}, 0, "Kirjoitin (PRN) ei päällä tai asentamatta"},
        {"LPT1", {0x08, 0x08}, {'k', 'e'}, -1, "Kirjoitin (LPT1) on OFFLINE"},
        {"lpt1", {0x01}, {'e'}, -1, "Kirjoittimella varattu/ongelmia?"},
    };
    for (const Case& c : cases) {
        asked.clear();
        statuses = c.statuses;
        // Keys left by a failed case must not answer the next one's questions.
        kit::test::clear_keys();
        // Cases without a question start as seen, since no hook will run to set the flags.
        bool seen = c.text == nullptr;
        bool continue_asked = c.text == nullptr;
        for (int k : c.answers) {
            kit::test::at_wait([&] {
                // The panel shows 40 characters a line.
                if (c.text != nullptr && kit::test::find(std::string(c.text).substr(0, 40).c_str()))
                    seen = true;
                if (kit::test::find("Tahdotko jatkaa"))
                    continue_asked = true;
            });
            kit::test::key(k);
        }
        // The call may shorten the name in place, so it gets a writable copy.
        char name[16];
        std::strcpy(name, c.name);
        EXPECT_EQ(siv_printer_ready(name), c.result) << c.name;
        EXPECT_TRUE(seen) << c.name;
        EXPECT_TRUE(continue_asked) << c.name;
        EXPECT_EQ(kit::test::keys_left(), 0) << c.name;
        // Every test asks for the named printer, not printer 0.
        std::string dev = c.name;
        // The query uses capitals however the name was typed: lpt1 must be asked as LPT1.
        for (char& ch : dev)
            ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        ASSERT_FALSE(asked.empty());
        for (const std::string& a : asked)
            EXPECT_EQ(a, dev) << c.name;
        EXPECT_EQ(asked.size(), c.statuses.size()) << c.name;
    }
}

// A name that merely begins with PRN is a file. It comes back cut to PRNLISTA, so callers must
// pass a buffer they can let change.
TEST_F(Ready, NameIsCutAndFilesAreReady)
{
    char name[32] = "PRNLISTA.TXT";
    EXPECT_EQ(siv_printer_ready(name), 0);
    EXPECT_STREQ(name, "PRNLISTA");
    EXPECT_TRUE(asked.empty());  // no printer target, nothing to ask
}

TEST_F(Ready, NodeThatCannotBeOpenedIsNotInstalled)
{
    // Replaces the scripted provider installed by the fixture, so the status comes from the target
    // named in TQ_LPT2.
    set_printer_status_provider(nullptr);  // the real targets
    setenv("TQ_LPT2", "/ei/ole/lp0", 1);
    bool seen = false;
    kit::test::at_wait([&] { seen = kit::test::find("Kirjoitin (LPT2) ei päällä tai"); });
    kit::test::key('e');
    char name[8] = "LPT2";
    EXPECT_EQ(siv_printer_ready(name), -1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(printer_target_status("LPT2"), PRINTER_NOT_INSTALLED);

    // A spool queue is ready; its failures come at the close.
    setenv("TQ_LPT2", "|lp -d lasku", 1);
    // No key is queued here, because a queue target must pass without a question.
    EXPECT_EQ(siv_printer_ready(name), 0);
}

// With no key waiting the test returns at once, without a delay, so it can be called often while
// printing. A waiting key costs 250 and is consumed even when it is not Esc.
TEST_F(Ready, EscTakesWaitingKeys)
{
    EXPECT_EQ(siv_esc_pressed(), 0);
    EXPECT_TRUE(kit::test::delays().empty());

    kit::test::key('x');
    EXPECT_EQ(siv_esc_pressed(), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    ASSERT_EQ(kit::test::delays().size(), 1u);
    EXPECT_EQ(kit::test::delays()[0], 250);

    kit::test::key(kit::K_ESC);
    EXPECT_EQ(siv_esc_pressed(), 1);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(kit::test::delays().back(), 250);
    // Whatever the Esc brought up must be gone again when the call returns.
    EXPECT_FALSE(kit::message_is_shown());
}

}  // namespace
