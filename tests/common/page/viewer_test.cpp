// The screen page viewer on the headless screen: page by page, sideways
// scrolling, no stale pages, a private screen file.
#include "tests/support/page_fixture.h"

#include "common/viewer.h"
#include "kit/window.h"

#include <algorithm>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

using page_test::exists;
using page_test::ShopDir;
using page_test::slurp;

// One snapshot of the viewer, taken while it waits for a key. The texts are trimmed, but file
// keeps the raw bytes so that line ends can be counted.
struct shown_page {
    std::string title, first, last_window_row, message, file;
};

// The tests queue callbacks and keys first and then run the list, because the viewer takes its
// keys from that queue while a page is up. The callbacks write to shown_, so they must have run
// before the fixture goes away.
class Viewer : public ShopDir {
 protected:
    // Every viewer window: its rows and message line, the screen file then.
    void watch_pages(int pages)
    {
        // Each round queues a snapshot and then the F10 that leaves the page. This has to be done
        // before printing, since a page that fills up is shown from inside the print call.
        for (int i = 0; i < pages; ++i) {
            kit::test::at_wait([this] {
                shown_.push_back({trim(kit::test::row(0)), trim(kit::test::row(1)),
                                  trim(kit::test::row(22)), kit::message_text(),
                                  slurp(siv_screen_file())});
            });
            kit::test::key(kit::K_F10);
        }
    }
    static std::string trim(std::string s)
    {
        // The empty test comes first because back() on an empty string is undefined. Only trailing
        // blanks go; leading ones would show a wrong column.
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
    // 24 lines on pages of 10 (a title and 9 body lines).
    static void screen_list(short open_code)
    {
        // One title line leaves nine body lines, so 24 lines make pages of 9, 9 and 6. The first
        // two are shown during printing, the short third one by SIV_nayta_sivu after the close.
        plain_layout(80, 10, "TQLISTA.$$$");
        siv_prms.open_code = open_code;
        siv_prms.title_lines = 1;
        std::strcpy(siv_prms.titles[0], "NÄYTTÖLISTA");
        siv_prms.pageno_row = 0;
        siv_prms.pageno_col = 20;
        // A failed ASSERT leaves only this helper, not the test that called it; the test then
        // notices by the missing snapshots.
        ASSERT_EQ(call(SIV_INIT, "", 'N'), SIV_OK);
        for (int i = 1; i <= 24; ++i) {
            char line[32];
            std::snprintf(line, sizeof line, "rivi %d", i);
            call(SIV_PRINT, line, 'N');
        }
        call(SIV_CLOSE, " ", 'N');
        SIV_nayta_sivu();
    }
    std::vector<shown_page> shown_;
};

TEST_F(Viewer, ShowsEachPageNumberedLikePaper)
{
    for (short open_code : {0, 1}) {  // the screen file is made anew either way
        // Both rounds share the module's state, the snapshots and the key queue, so all three are
        // emptied before the next open code is tried.
        siv_reset();
        shown_.clear();
        kit::test::clear_keys();
        watch_pages(3);
        screen_list(open_code);
        // Three keys for three pages: a page that was not shown would leave its F10 in the queue.
        EXPECT_EQ(kit::test::keys_left(), 0);
        ASSERT_EQ(shown_.size(), 3u);
        // Page p begins with line p * 9 + 1, which gives 1, 10 and 19.
        const char* firsts[] = {"rivi 1", "rivi 10", "rivi 19"};
        for (int p = 0; p < 3; ++p) {
            // The title's 11 letters and eight blanks put the page number in the 20th place, as
            // pageno_col asks.
            EXPECT_EQ(shown_[p].title, "NÄYTTÖLISTA        " + std::to_string(p + 1));
            EXPECT_EQ(shown_[p].first, firsts[p]);
            EXPECT_EQ(
                shown_[p].message,
                "Kursorinuolilla voit selata ylös, alas ja sivuille.              F10=Seur.sivu");
            // One page in the file, never the ones before.
            if (p > 0) {
                // Line p * 9 is the last one of the page before: "rivi 9" for the second page,
                // "rivi 18" for the third.
                EXPECT_EQ(shown_[p].file.find("rivi " + std::to_string(p * 9) + "\n"),
                          std::string::npos);
            }
            // The last page has a title and only six lines, yet ten line ends: the rest of the
            // page is filled with empty lines.
            EXPECT_EQ(std::count(shown_[p].file.begin(), shown_[p].file.end(), '\n'), 10);
        }
        EXPECT_FALSE(kit::message_is_shown());
        // The list's own name is never created on disk; a screen list lives in the file that
        // siv_screen_file names.
        EXPECT_FALSE(exists("TQLISTA.$$$"));
    }
}

TEST_F(Viewer, WindowLeavesTheLastTwoRows)
{
    // The page of 30 lines is taller than the window, whose rows 0 to 22 hold 23 lines. Hence r23
    // is at the bottom at first, and one K_DOWN brings r2 to the top.
    shown_page seen;
    kit::test::at_wait([&] {
        seen = {trim(kit::test::row(0)), "", trim(kit::test::row(22)), "", ""};
    });
    kit::test::key(kit::K_DOWN);
    std::string after_down;
    kit::test::at_wait([&] { after_down = trim(kit::test::row(0)); });
    kit::test::key(kit::K_F10);
    plain_layout(80, 30, "TQLISTA.$$$");
    ASSERT_EQ(call(SIV_INIT, "", 'N'), SIV_OK);
    for (int i = 1; i <= 30; ++i) {
        std::string line = "r";
        line += std::to_string(i);
        call(SIV_PRINT, line.c_str(), 'N');
    }
    call(SIV_CLOSE, "", 'N');  // the 30th line ended the page: it was shown
    EXPECT_EQ(seen.title, "r1");
    EXPECT_EQ(seen.last_window_row, "r23");
    EXPECT_EQ(after_down, "r2");
    EXPECT_EQ(kit::test::keys_left(), 0);
}

TEST_F(Viewer, ScrollsSidewaysOverA133ColumnLine)
{
    plain_layout(133, 5, "TQLISTA.$$$");
    ASSERT_EQ(call(SIV_INIT, "", 'N'), SIV_OK);
    // 1 + 131 + 1 characters fill the 133 columns exactly, with a different letter at each end to
    // tell the edges apart.
    std::string wide = "A" + std::string(131, '-') + "Z";
    call(SIV_PRINT, wide.c_str(), 'N');
    call(SIV_CLOSE, "", 'N');

    // The script can be queued after printing here, because one line on a page of five does not
    // fill it; the page first comes up in SIV_nayta_sivu.
    std::string before, after;
    kit::test::at_wait([&] { before = kit::test::row(0); });
    // An 80-column window over 133 columns can move 53 columns at most, so 60 presses run past the
    // end.
    for (int i = 0; i < 60; ++i)  // stops at the right edge
        kit::test::key(kit::K_RIGHT);
    kit::test::at_wait([&] { after = kit::test::row(0); });
    kit::test::key(kit::K_F10);
    SIV_nayta_sivu();
    EXPECT_EQ(before, "A" + std::string(79, '-'));
    EXPECT_EQ(after, std::string(79, '-') + "Z");
}

TEST_F(Viewer, HeldLinesThatDoNotFitShowThePageFirst)
{
    watch_pages(2);
    plain_layout(80, 5, "TQLISTA.$$$");
    ASSERT_EQ(call(SIV_INIT, "", 'N'), SIV_OK);
    for (const char* l : {"1", "2", "3"})
        call(SIV_PRINT, l, 'N');
    // Three of five lines are used, so three held lines do not fit in the two that remain. The
    // flush must move them together to a new page and not split them.
    for (const char* l : {"h1", "h2", "h3"})
        call(SIV_HOLD, l, 'N');
    EXPECT_EQ(call(SIV_FLUSH_HOLD, "", 'N'), SIV_OK);  // page 1 shown, the lines on page 2
    ASSERT_EQ(shown_.size(), 1u);
    // The page left early is still filled to its five lines, here with two empty ones.
    EXPECT_EQ(shown_[0].file, "1\n2\n3\n\n\n");
    EXPECT_EQ(siv_prms.page_counter, 2);
    call(SIV_CLOSE, "", 'N');
    SIV_nayta_sivu();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].file, "h1\nh2\nh3\n\n\n");
}

TEST_F(Viewer, NeverShowsAStalePage)
{
    kit::test::key(kit::K_F10);
    plain_layout(80, 10, "TQLISTA.$$$");
    ASSERT_EQ(call(SIV_INIT, "", 'N'), SIV_OK);
    call(SIV_PRINT, "vanha sivu", 'N');
    call(SIV_CLOSE, "", 'N');
    SIV_nayta_sivu();
    ASSERT_EQ(kit::test::keys_left(), 0);

    // A refused start: nothing to show (the viewer would wait for a key).
    siv_prms.title_lines = 9;
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(call(SIV_INIT, "", 'N'), SIV_ERROR);
    // Printing after the refused start still answers SIV_OK but must leave nothing in the screen
    // file, as the slurp below checks.
    EXPECT_EQ(call(SIV_PRINT, "ei minnekään", 'N'), SIV_OK);
    EXPECT_NO_THROW(SIV_nayta_sivu());
    EXPECT_EQ(slurp(siv_screen_file()), "");

    // A file list after a screen list: no screen page either.
    siv_prms.title_lines = 0;
    ASSERT_EQ(call(SIV_INIT, "", 'N'), SIV_OK);
    call(SIV_PRINT, "ruutu", 'N');
    call(SIV_CLOSE, "", 'N');
    std::strcpy(siv_prms.file_name, "tiedosto.txt");
    ASSERT_EQ(call(SIV_INIT, "", 'L'), SIV_OK);
    call(SIV_CLOSE, "", 'L');
    EXPECT_NO_THROW(SIV_nayta_sivu());
}

TEST_F(Viewer, ScreenFileIsPrivateAndRemovedAtExit)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The file is removed when its process ends, so a child has to live and die for the test. Its
    // findings travel through the pipe, since an expectation failing in the child would not fail
    // the parent.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        plain_layout(80, 10, "TQLISTA.$$$");
        siv_prms.function_code = SIV_INIT;
        _p_siv1("", 'N');
        std::string path = siv_screen_file();
        struct stat st;
        // 'p' needs both a file that exists and permission bits of exactly 0600, readable and
        // writable by the owner alone.
        char mode = (stat(path.c_str(), &st) == 0 && (st.st_mode & 0777) == 0600) ? 'p' : '?';
        std::string msg = std::string(1, mode) + path;
        if (write(fds[1], msg.data(), msg.size()) < 0)
            _exit(2);
        close(fds[1]);
        // std::exit runs the exit handlers and static destructors; _exit would skip them and the
        // screen file could stay behind.
        std::exit(0);
    }
    // The parent drops its own write end before reading; otherwise read would block forever if the
    // child died without writing.
    close(fds[1]);
    char buf[512];
    ssize_t n = read(fds[0], buf, sizeof buf);
    close(fds[0]);
    int status = 0;
    // The child must have ended before the file's absence means anything.
    waitpid(pid, &status, 0);
    ASSERT_GT(n, 1);
    // The pipe delivers no terminating NUL, so the length comes from read.
    std::string msg(buf, static_cast<size_t>(n));
    EXPECT_EQ(msg[0], 'p');
    std::string path = msg.substr(1);
    EXPECT_EQ(path.rfind('/', 0), 0u);  // not in the shop directory
    EXPECT_EQ(path.find(dir_), std::string::npos);
    EXPECT_FALSE(exists(path));  // removed when the process ended
    EXPECT_FALSE(exists("TQLISTA.$$$"));
    // This process gets a file of its own.
    plain_layout(80, 10, "TQLISTA.$$$");
    ASSERT_EQ(call(SIV_INIT, "", 'N'), SIV_OK);
    EXPECT_NE(std::string(siv_screen_file()), path);
    call(SIV_CLOSE, "", 'N');
}

}  // namespace
