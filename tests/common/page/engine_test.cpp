// The page engine's output: pages, headers, footers, page numbers, the hold
// area, the function codes, refused starts and write errors.
#include "tests/support/golden.h"
#include "tests/support/page_fixture.h"

#include "kit/charset.h"
#include "kit/window.h"

#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace {

using page_test::exists;
using page_test::ShopDir;
using page_test::slurp;

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A report of 10 lines on pages of 12 lines with 4 body lines each.
class Engine : public ShopDir {
 protected:
    static void report_layout(const char* file)
    {
        // The rows add up to the page length: 1 top, 2 titles, 1 skip, 1 heading, 4 body, 1 footer
        // skip, 1 footer and 1 bottom make 12. A change to one of them changes the body lines and
        // with them the golden report.
        plain_layout(40, 12, file);
        siv_prms.top_skip = 1;
        siv_prms.title_lines = 2;
        std::strcpy(siv_prms.titles[0], "KASSALASKELMA");
        std::strcpy(siv_prms.titles[1], "Kauppa Oy, päivä 10.04.1995");
        // The row is an index into the titles from 0, while the column counts from 1.
        siv_prms.pageno_row = 0;
        siv_prms.pageno_col = 35;
        siv_prms.title_skip = 1;
        siv_prms.heading_lines = 1;
        std::strcpy(siv_prms.headings[0], "Nro Nimi                     Määrä");
        siv_prms.footer_lines = 1;
        siv_prms.footer_skip = 1;
        std::strcpy(siv_prms.footers[0], "          -- jatkuu --");
        siv_prms.bottom_skip = 1;
    }
    // Writes the report and the results of its lines.
    static std::vector<short> write_report(char kind)
    {
        std::vector<short> results;
        EXPECT_EQ(call(SIV_INIT, "", kind), SIV_OK);
        for (int i = 1; i <= 10; ++i) {
            char line[64];
            // Comes to 35 characters (3+1+5+1+18+1+6), inside the row length of 40, so no line is
            // cut.
            std::snprintf(line, sizeof line, "%3d Tuote %-18d %6d", i, i * 11, i * 7);
            results.push_back(call(SIV_PRINT, line, kind));
        }
        EXPECT_EQ(call(SIV_CLOSE, " ", kind), SIV_OK);
        return results;
    }
};

TEST_F(Engine, ReportToFileMatchesGolden)
{
    report_layout("lista.txt");
    std::vector<short> r = write_report('L');
    std::vector<short> expected = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(r, expected);
    EXPECT_TRUE(tqtest::matches_golden("report.txt", slurp("lista.txt")));
    // After a close the engine is back at rest: phase 0 and the page count cleared for the next
    // list.
    EXPECT_EQ(siv_prms.phase, 0);
    EXPECT_EQ(siv_prms.page_counter, 0);
}

TEST_F(Engine, ReportToSpoolCommandGetsCp437AndCrLf)
{
    // A value starting with "|" names a command that receives the output, instead of a file. The
    // ";" in the argument is there to show that it is not split.
    std::string cmd = std::string("|") + TQ_SUPPORT_DIR "/fake_lp.sh -d kuitti;rm -o raw";
    setenv("TQ_LPT1", cmd.c_str(), 1);
    report_layout("LPT1");
    write_report('P');

    std::string want;
    // The same golden file serves both outputs. It is stored as UTF-8 with plain newlines, so it
    // is converted to what a printer gets before the comparison.
    ASSERT_TRUE(kit::from_utf8(slurp(TQ_TEST_DIR "/golden/report.txt"), &want));
    std::string crlf;
    for (char c : want)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(slurp("job.bin"), crlf);
    // Makes sure the report really holds letters that differ between the two character sets;
    // without them the conversion would go untested.
    EXPECT_NE(crlf.find("M\x84\x84r\x84"), std::string::npos);
    // Arguments reach the command as they are, no shell in between.
    EXPECT_EQ(slurp("args.txt"), "-d\nkuitti;rm\n-o\nraw\n");
}

TEST_F(Engine, PrinterDeviceFileAndFormFeeds)
{
    // Unset, LPT2 is the file LPT2.prn; pages end with a lone form feed.
    plain_layout(20, 6, "LPT2");
    siv_prms.formfeed = 1;
    siv_prms.title_lines = 1;
    std::strcpy(siv_prms.titles[0], "OTSIKKO");
    ASSERT_EQ(call(SIV_INIT, "", 'P'), SIV_OK);
    for (const char* l : {"a", "b", "c", "d", "e", "f"})
        call(SIV_PRINT, l, 'P');
    call(SIV_CLOSE, "", 'P');
    // One title and five body lines fill page one. The second page has a single line, and the form
    // feed at the close replaces the padding up to six lines.
    EXPECT_EQ(slurp("LPT2.prn"),
              "OTSIKKO\r\na\r\nb\r\nc\r\nd\r\ne\r\n\x0c"
              "OTSIKKO\r\nf\r\n\x0c");
}

TEST_F(Engine, SixtySixBodyLinesAndSecondPageHeader)
{
    plain_layout(80, 72, "sivu.txt");
    siv_prms.top_skip = 4;
    siv_prms.title_lines = 2;
    std::strcpy(siv_prms.titles[0], "T1");
    std::strcpy(siv_prms.titles[1], "T2");
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    // 72 lines less 4 at the top and 2 titles leave 66 for the body.
    EXPECT_EQ(siv_prms.lines_left, 66);
    // The hold area stays at 25 although 66 body lines fit; on the five-line page of
    // HoldAreaKeepsLinesTogether it is 5.
    EXPECT_EQ(siv_hold.capacity, 25);
    for (int i = 1; i <= 65; ++i)
        ASSERT_EQ(call(SIV_PRINT, "x"), SIV_OK) << i;
    // The 66th line fills the page, and the call that writes it reports the end at once. The page
    // counter has then already moved to 2, before anything of page two is written.
    EXPECT_EQ(call(SIV_PRINT, "x"), SIV_PAGE_ENDED);
    EXPECT_EQ(siv_prms.page_counter, 2);
    std::string page1 = slurp("sivu.txt");  // flushed at the page end
    EXPECT_EQ(page1, "\n\n\n\nT1\nT2\n" + repeat("x\n", 66));
    call(SIV_PRINT, "y");
    call(SIV_CLOSE);
    std::string all = slurp("sivu.txt");
    // Thirteen characters: 4 for the top skip, 6 for the titles, 2 for the line "y" and the first
    // blank line of the padding.
    EXPECT_EQ(all.substr(page1.size(), 13), "\n\n\n\nT1\nT2\ny\n\n");
    // Page 2 is padded to 72 lines as well.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 144);
}

TEST_F(Engine, EndOfPageCases)
{
    struct Case {
        const char* what;
        short formfeed, footers, lines;
        std::string page;
    };
    // Page length 6, one footer "F" when asked, footer skip 1, bottom skip 1.
    const Case cases[] = {
        {"empty page, form feed", 1, 0, 0, "\x0c"},
        {"empty page, lines", 0, 1, 0, "\n\n\n\n\n\n"},
        {"form feed without footers", 1, 0, 2, "a\na\n\x0c"},
        {"footers then form feed", 1, 1, 1, "a\n\n\n\nF\n\x0c"},
        {"footers then bottom skip", 0, 1, 1, "a\n\n\n\nF\n\n"},
    };
    for (const Case& c : cases) {
        // The engine's state is global, so leftovers of the case before would change the layout of
        // this one.
        siv_reset();
        plain_layout(20, 6, "loppu.txt");
        siv_prms.formfeed = c.formfeed;
        siv_prms.footer_skip = c.footers ? 1 : 0;
        siv_prms.bottom_skip = c.footers ? 1 : 0;
        siv_prms.footer_lines = c.footers;
        std::strcpy(siv_prms.footers[0], "F");
        ASSERT_EQ(call(SIV_INIT), SIV_OK) << c.what;
        for (int i = 0; i < c.lines; ++i)
            call(SIV_PRINT, "a");
        EXPECT_EQ(call(SIV_END_PAGE), SIV_OK);
        // The page was already ended by hand, so the close must not add another one.
        call(SIV_CLOSE);
        EXPECT_EQ(slurp("loppu.txt"), c.page) << c.what;
    }
}

TEST_F(Engine, PageNumberPlaces)
{
    struct Case {
        short row, col, page;
        const char* title;
        std::string first_line;
    };
    // Column 60 means 13 letters and 46 blanks, 59 characters, with the number starting at the
    // 60th. Column 5 keeps four letters, "KASS", before the "3". Column 0 gives no number on row
    // 0, but on row 1 the title gives way to the number.
    const Case cases[] = {
        {0, 60, 1, "KASSALASKELMA", "KASSALASKELMA" + std::string(46, ' ') + "1"},
        {0, 60, 12, "KASSALASKELMA", "KASSALASKELMA" + std::string(46, ' ') + "12"},
        {0, 5, 3, "KASSALASKELMA", "KASS3"},          // cut to column - 1
        {0, 0, 1, "KASSALASKELMA", "KASSALASKELMA"},  // no number
        {1, 0, 7, "KASSALASKELMA", "KASSALASKELMA"},  // row 1 carries it, emptied
        {0, 80, 4, "X", "X" + std::string(78, ' ') + "4"},
    };
    for (const Case& c : cases) {
        siv_reset();
        plain_layout(80, 10, "nro.txt");
        siv_prms.title_lines = 2;
        std::strcpy(siv_prms.titles[0], c.title);
        std::strcpy(siv_prms.titles[1], "toinen");
        siv_prms.pageno_row = c.row;
        siv_prms.pageno_col = c.col;
        ASSERT_EQ(call(SIV_INIT), SIV_OK);
        // Set between the start and the first line: the header is written with the first body
        // line, so it picks up this number.
        siv_prms.page_counter = c.page;
        call(SIV_PRINT, "rivi");
        call(SIV_CLOSE);
        std::string out = slurp("nro.txt");
        EXPECT_EQ(out.substr(0, out.find('\n')), c.first_line) << c.row << "," << c.col;
        if (c.row == 1) {
            EXPECT_EQ(out.substr(0, 16), std::string("KASSALASKELMA\n7\n"));
        }
    }
}

TEST_F(Engine, LengthChecks)
{
    plain_layout(80, 20, "pituus.txt");
    siv_prms.title_lines = 2;
    std::string long_title(90, 'T');
    std::strcpy(siv_prms.titles[0], long_title.c_str());
    // Also 90 characters, but the excess is blanks. Cutting them loses no text, which is why its
    // warning differs from that of the title of T's.
    std::string blank_title = "Otsikko" + std::string(83, ' ');
    std::strcpy(siv_prms.titles[1], blank_title.c_str());
    ASSERT_EQ(call(SIV_INIT), SIV_OK);

    // Both titles warn on the first body line; the later text stands.
    std::vector<std::string> shown;
    // One hook and one key are enough for both titles, since the warnings are shown together in a
    // single wait.
    kit::test::at_wait([&] { shown.push_back(kit::error_text()); });
    kit::test::key(kit::K_ENTER);
    std::string body(140, 'b');
    EXPECT_EQ(call(SIV_PRINT, body.c_str()), SIV_OK);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Warning: _p_siv1: t=1 p=0 Rivinpituus ylitetty!");
    EXPECT_EQ(kit::test::keys_left(), 0);
    call(SIV_CLOSE);
    std::string out = slurp("pituus.txt");
    // Eighty T's and a newline make 81, "Otsikko" and its newline 8, and the body line of 140 is
    // cut to 80 and a newline, 81 again.
    EXPECT_EQ(out.substr(0, 81 + 8 + 81),
              std::string(80, 'T') + "\nOtsikko\n" + std::string(80, 'b') + "\n");
    // The trimming is done in the stored title itself, so later pages use the short text.
    EXPECT_STREQ(siv_prms.titles[1], "Otsikko");

    // One over-long title alone: "Rivi katkaistu!".
    siv_reset();
    plain_layout(80, 20, "pituus.txt");
    siv_prms.title_lines = 1;
    std::strcpy(siv_prms.titles[0], long_title.c_str());
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    shown.clear();
    kit::test::at_wait([&] { shown.push_back(kit::error_text()); });
    kit::test::key(kit::K_ENTER);
    call(SIV_PRINT, "x");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Warning: _p_siv1: t=1 p=0 Rivi katkaistu!");
}

TEST_F(Engine, CurrentLineNeverOverruns)
{
    // A row length from a settings file above the buffer: cut to the buffer.
    plain_layout(500, 20, "yli.txt");
    std::string huge(400, 'z');
    kit::test::key(kit::K_ENTER);  // the refusal waits for a key
    EXPECT_EQ(call(SIV_INIT, huge.c_str()), SIV_ERROR);
    EXPECT_STREQ(siv_prms.error_text, "Rivinpituus virheellinen");
    // The line is copied before the layout is refused, so the copy has to limit itself: 133
    // characters are kept out of 400, whatever the row length says.
    EXPECT_EQ(std::strlen(siv_prms.current_line), 133u);

    // 0 or less copies nothing.
    for (short len : {0, -5}) {
        std::strcpy(siv_prms.current_line, "ennallaan");
        siv_prms.row_length = len;
        kit::test::key(kit::K_ENTER);
        call(SIV_INIT, huge.c_str());
        EXPECT_STREQ(siv_prms.current_line, "ennallaan");
    }

    // The line may be the current line itself.
    siv_reset();
    plain_layout(10, 20, "yli.txt");
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    std::strcpy(siv_prms.current_line, "0123456789abc");
    // Source and target are the same buffer here, so the copy must cope with overlap. Thirteen
    // characters go in, and the row length of 10 cuts them.
    call(SIV_PRINT, siv_prms.current_line);
    call(SIV_CLOSE);
    EXPECT_EQ(slurp("yli.txt").substr(0, 11), "0123456789\n");
}

TEST_F(Engine, RefusedStartWritesNothingLater)
{
    plain_layout(80, 72, "ei.txt");
    // Seven title lines are what makes the start fail; the rest of the layout is in order.
    siv_prms.title_lines = 7;
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(call(SIV_INIT), SIV_ERROR);
    EXPECT_EQ(siv_prms.phase, 0);
    EXPECT_FALSE(exists("ei.txt"));
    // After a refused start the callers may go on through their whole list. Each code returns
    // SIV_OK, clears the error text and does nothing, so one failure gives one note. The doubled
    // close is intended.
    for (short code : {SIV_PRINT, SIV_END_PAGE, SIV_HOLD, SIV_FLUSH_HOLD, SIV_ROOM, SIV_WRITE_FLUSH,
                       SIV_CLOSE, SIV_CLOSE}) {
        EXPECT_EQ(call(code, "rivi"), SIV_OK) << code;
        EXPECT_STREQ(siv_prms.error_text, "") << code;
    }
    // The one queued key went to the refusal, so none of the later calls stopped to show a note.
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_FALSE(exists("ei.txt"));
}

TEST_F(Engine, UnknownCodesAreRefused)
{
    plain_layout(80, 20, "koodi.txt");
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    for (short code : {6, 7, 10, -1}) {
        std::string shown;
        kit::test::at_wait([&] { shown = kit::error_text(); });
        kit::test::key(kit::K_ENTER);
        EXPECT_EQ(call(code, "x"), SIV_ERROR);
        EXPECT_STREQ(siv_prms.error_text, "Virheellinen toimintokoodi");
        // rfind with position 0 tests that the note begins with this text; whatever follows the
        // log file's name is left open.
        EXPECT_EQ(shown.rfind("SIV_3:  Error: _p_siv1: t=" + std::to_string(code) +
                                  " p=9 Virheellinen toimintokoodi siv_prms.log",
                              0),
                  0u)
            << shown;
        EXPECT_EQ(siv_prms.function_code, code);
    }
    EXPECT_TRUE(exists("siv_prms.log"));
    EXPECT_EQ(siv_prms.phase, 1);  // the list goes on
}

TEST_F(Engine, HoldAreaKeepsLinesTogether)
{
    // 5 body lines a page; the hold capacity is 5.
    plain_layout(20, 5, "hold.txt");
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    EXPECT_EQ(siv_hold.capacity, 5);
    call(SIV_PRINT, "1");
    call(SIV_PRINT, "2");
    call(SIV_PRINT, "3");
    EXPECT_EQ(call(SIV_HOLD, "h1"), SIV_OK);
    EXPECT_EQ(call(SIV_HOLD, "h2"), SIV_OK);
    EXPECT_EQ(call(SIV_HOLD, "h3"), SIV_OK);
    EXPECT_EQ(siv_hold.count, 3);
    // Three lines are held and two are left on the page. The question alone moves nothing, so the
    // lines are still there for the flush.
    EXPECT_EQ(call(SIV_ROOM), SIV_NO_ROOM);
    // Three held lines do not fit in the two left: a new page first.
    EXPECT_EQ(call(SIV_FLUSH_HOLD), SIV_PAGE_ENDED);
    EXPECT_EQ(siv_hold.count, 0);
    EXPECT_STREQ(siv_hold.lines[0], "");

    // Holding up to the capacity prints the lines at once.
    for (const char* l : {"g1", "g2", "g3", "g4"})
        EXPECT_EQ(call(SIV_HOLD, l), SIV_OK);
    // The fifth line reaches the capacity and triggers the flush by itself. Five lines do not fit
    // in the two left, so page two is padded and the group fills page three.
    call(SIV_HOLD, "g5");
    EXPECT_EQ(siv_hold.count, 0);
    call(SIV_CLOSE);
    EXPECT_EQ(slurp("hold.txt"), "1\n2\n3\n\n\nh1\nh2\nh3\n\n\ng1\ng2\ng3\ng4\ng5\n");
}

TEST_F(Engine, HoldBeyondCapacityAndWriteFlush)
{
    plain_layout(20, 5, "hold.txt");
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    siv_hold.capacity = 0;  // the only way to reach the refusal
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(call(SIV_HOLD, "x"), SIV_ERROR);
    EXPECT_STREQ(siv_prms.error_text, "Hold-alue on jo täynnä!");

    // Code 8: written and flushed at once, no header, no count.
    siv_prms.title_lines = 1;
    std::strcpy(siv_prms.titles[0], "OTS");
    // A title is set, yet "heti" stands alone in the file and can be read before any close: this
    // code goes round the page logic.
    EXPECT_EQ(call(SIV_WRITE_FLUSH, "heti"), SIV_OK);
    EXPECT_EQ(siv_prms.line_counter, 0);
    EXPECT_EQ(slurp("hold.txt"), "heti\n");
}

TEST_F(Engine, InitStringOpenCodeAndDoubleClose)
{
    page_test::spit("vanha.txt", "vanha\n");
    plain_layout(10, 3, "vanha.txt");
    // 1 adds to the existing file and 0, used further down, starts it over.
    siv_prms.open_code = 1;
    // The literal is split because E is a hexadecimal digit; written together, "\x1bE" would be
    // read as one escape.
    std::strcpy(siv_prms.init_string,
                "\x1b"
                "E");
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    call(SIV_PRINT, "uusi");
    EXPECT_EQ(call(SIV_CLOSE), SIV_OK);
    EXPECT_EQ(call(SIV_CLOSE), SIV_OK);
    EXPECT_EQ(slurp("vanha.txt"),
              "vanha\n\x1b"
              "E\nuusi\n\n\n");

    siv_prms.open_code = 0;
    // The init string is still set from the first start. With no lines printed there is no page to
    // fill, so the file holds that string and its newline alone.
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    call(SIV_CLOSE);
    EXPECT_EQ(slurp("vanha.txt"),
              "\x1b"
              "E\n");
}

TEST_F(Engine, WriteErrorsAreReported)
{
    struct stat st;
    if (stat("/dev/full", &st) != 0)
        GTEST_SKIP() << "no /dev/full";
    // Writes to this device fail for lack of space, but not until the buffer is flushed. The first
    // two lines therefore pass, and the third, which fills the page, meets the error.
    plain_layout(20, 3, "/dev/full");
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    call(SIV_PRINT, "a");
    call(SIV_PRINT, "b");
    std::string shown;
    kit::test::at_wait([&] { shown = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(call(SIV_PRINT, "c"), SIV_ERROR);  // the page end flushes
    EXPECT_STREQ(siv_prms.error_text, "Tiedostoon kirjoitus ei ok");
    EXPECT_NE(shown.find("Tiedostoon kirjoitus ei ok"), std::string::npos);
    // The error ends the list, so the next print is accepted without effect, as after a refused
    // start.
    EXPECT_EQ(siv_prms.phase, 0);
    EXPECT_EQ(call(SIV_PRINT, "d"), SIV_OK);  // nothing more is written

    // A spool command that fails is an error at the close.
    setenv("TQ_PRN", "|false", 1);
    // The command exits with a failure status, which is known when the engine closes it, so the
    // error comes from SIV_CLOSE.
    plain_layout(20, 3, "PRN");
    ASSERT_EQ(call(SIV_INIT, "", 'P'), SIV_OK);
    call(SIV_PRINT, "a", 'P');
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(call(SIV_CLOSE, "", 'P'), SIV_ERROR);
    EXPECT_STREQ(siv_prms.error_text, "Tiedostoon kirjoitus ei ok");
}

TEST_F(Engine, FileNameWithFinnishLettersIsWrittenAsTyped)
{
    // The name is CP437 inside; the file on disk gets its UTF-8 name.
    ASSERT_EQ(mkdir("Ty\xc3\xb6p\xc3\xb6yt\xc3\xa4", 0755), 0);
    plain_layout(20, 3, "Työpöytä/myynti_ä.txt");
    ASSERT_EQ(call(SIV_INIT), SIV_OK) << siv_prms.error_text;
    call(SIV_PRINT, "rivi");
    call(SIV_CLOSE);
    EXPECT_TRUE(exists("Ty\xc3\xb6p\xc3\xb6yt\xc3\xa4/myynti_\xc3\xa4.txt"));
    // No file may appear under the unconverted CP437 bytes, which would mean that the name went to
    // disk as it is held inside.
    EXPECT_FALSE(exists("Työpöytä/myynti_ä.txt"));
}

TEST_F(Engine, LayoutChangedAfterStartStaysInBounds)
{
    plain_layout(20, 6, "raja.txt");
    ASSERT_EQ(call(SIV_INIT), SIV_OK);
    // These values skip the checks made at the start, so the writing code has to keep its own
    // limits when it uses them.
    siv_prms.title_lines = 30000;
    siv_prms.top_skip = -40;
    siv_prms.page_length = 30000;
    siv_prms.row_length = 30000;
    std::strcpy(siv_prms.titles[5], "kuudes");
    call(SIV_PRINT, "a");
    call(SIV_CLOSE);
    std::string out = slurp("raja.txt");
    // 134 is the longest line, 133 characters, and its newline; 6 is the number of title lines
    // that may be written.
    EXPECT_LE(out.size(), 6u * 134 + 72u);
    // The body follows the sixth title directly, which shows that the 30000 title lines were cut
    // to six.
    EXPECT_NE(out.find("kuudes\na\n"), std::string::npos);
}

}  // namespace
