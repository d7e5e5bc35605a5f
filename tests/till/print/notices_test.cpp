// The text viewer on the headless screen: paging, scrolling, a missing file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "kit/window.h"
#include "tests/support/scratch_screen.h"
#include "till/actions.h"
#include "till/print/notices.h"

namespace {

class Viewer : public tqtest::ScratchScreen {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(make_dir("tq_notices"));
        ASSERT_NO_FATAL_FAILURE(enter_dir());
        start_screen();
    }
    void TearDown() override { stop_screen(); }
    // Sixty rows "rivi 01".., row 10 wider than the screen.
    static void write_notices()
    {
        std::ofstream f("tiedoitu.txt", std::ios::binary);
        for (int i = 1; i <= 60; ++i) {
            char row[16];
            std::snprintf(row, sizeof row, "rivi %02d", i);
            f << row;
            if (i == 10)
                f << std::string(100, '-') << "LOPPU";
            f << "\n";
        }
    }
    // Key k, after checking what row 0 of the screen begins with.
    void expect_top_then(const std::string& top, int k)
    {
        kit::test::at_wait([this, top] {
            tops_.push_back(kit::test::row(0).substr(0, top.size()) == top ? ""
                                                                           : kit::test::row(0));
        });
        kit::test::key(k);
    }
    // Key first, then right 40 times; at that wait *row gets the screen row
    // that shows "LOPPU" (left as it was if none does); then Esc.
    static void scroll_right_and_leave(int first, std::string* row)
    {
        kit::test::key(first);
        for (int i = 0; i < 40; ++i)
            kit::test::key(kit::K_RIGHT);
        kit::test::at_wait([row] {
            int r = 0, c = 0;
            if (kit::test::find("LOPPU", &r, &c))
                *row = kit::test::row(r);
        });
        kit::test::key(kit::K_ESC);
    }
    std::vector<std::string> tops_;  // empty entries where the row was as expected
};

TEST_F(Viewer, MissingFileIsANoteAndNothingMore)
{
    std::string seen;
    kit::test::at_wait([&] { seen = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    int beeps = kit::test::beeps();
    EXPECT_EQ(nayta_tdsto("tiedoitu.txt"), 0);
    EXPECT_EQ(seen, "TQ014: nayta_tdsto Virhe: naytettava tdsto='tiedoitu.txt' rowq=0 colq=0");
    EXPECT_EQ(kit::test::beeps(), beeps + 1);
    EXPECT_FALSE(kit::error_is_shown());
}

// Notices that are no regular file of a sensible size are a note, at once.
TEST_F(Viewer, HostileFilesAreANoteAndNothingMore)
{
    struct Case {
        const char* what;
        int (*make)();
        const char* note;
    } cases[] = {
        {"link to /dev/zero", [] { return ::symlink("/dev/zero", "tiedoitu.txt"); },
         "TQ014: nayta_tdsto Tiedosto 'tiedoitu.txt' ei ole tavallinen tiedosto"},
        {"FIFO", [] { return ::mkfifo("tiedoitu.txt", 0644); },
         "TQ014: nayta_tdsto Tiedosto 'tiedoitu.txt' ei ole tavallinen tiedosto"},
        {"100 MB",
         [] {
             std::ofstream("tiedoitu.txt").close();
             return ::truncate("tiedoitu.txt", 100 << 20);
         },
         "TQ014: nayta_tdsto Tiedosto 'tiedoitu.txt' on liian suuri (yli 256 kB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("tiedoitu.txt");
        ASSERT_EQ(c.make(), 0);
        std::string seen;
        kit::test::at_wait([&] { seen = kit::error_text(); });
        kit::test::key(kit::K_ENTER);
        EXPECT_EQ(nayta_tdsto("tiedoitu.txt"), 0);
        EXPECT_EQ(seen, c.note);
        EXPECT_FALSE(kit::error_is_shown());
    }
    std::remove("tiedoitu.txt");
}

TEST_F(Viewer, EmptyFileToo)
{
    std::ofstream("tiedoitu.txt").close();
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(bc00_notices(nullptr), 1);
}

// A name with Finnish letters (CP437 inside) is the file of that UTF-8 name.
TEST_F(Viewer, NameWithFinnishLettersIsTheFileOfThatName)
{
    {
        std::ofstream f("kuitti_\xc3\xa4.txt", std::ios::binary);  // UTF-8 on disk
        f << "ensimm\xc3\xa4inen rivi\n";
    }
    std::string top;
    kit::test::at_wait([&] { top = kit::test::row(0).substr(0, 15); });
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(nayta_tdsto("kuitti_ä.txt"), 1);
    EXPECT_EQ(top, "ensimmäinen riv");
}

TEST_F(Viewer, PagesWithF10AndLeavesAfterTheLast)
{
    write_notices();
    std::string message;
    kit::test::at_wait([&] { message = kit::message_text(); });
    // 23 rows of the 25 show: pages from rows 1, 24 and the last 23 (38..60).
    expect_top_then("rivi 01", kit::K_F10);
    expect_top_then("rivi 24", kit::K_F10);
    expect_top_then("rivi 38", kit::K_UP);
    expect_top_then("rivi 37", kit::K_END);
    expect_top_then("rivi 38", kit::K_F10);
    EXPECT_EQ(nayta_tdsto("tiedoitu.txt"), 1);
    EXPECT_EQ(message, "Nuolilla voit siirtyä, F10=Seur.sivu          (size: row=60 / col=112)");
    for (const std::string& t : tops_)
        EXPECT_EQ(t, "");
    EXPECT_FALSE(kit::message_is_shown());
    EXPECT_FALSE(kit::test::find("rivi 01"));
}

TEST_F(Viewer, ScrollsSidewaysAndLeavesOnEsc)
{
    write_notices();
    std::string row;
    scroll_right_and_leave(kit::K_PGDN, &row);
    // After PgDn row 10 lies above the window: Home goes back first.
    EXPECT_EQ(nayta_tdsto("tiedoitu.txt"), 1);
    EXPECT_EQ(row, "");

    scroll_right_and_leave(kit::K_DOWN, &row);
    EXPECT_EQ(nayta_tdsto("tiedoitu.txt"), 1);
    // Row 10 is on screen row 8 with its end (112 wide, 80 shown, 32 right).
    EXPECT_EQ(row.substr(0, 3), "---");
    EXPECT_NE(row.find("LOPPU"), std::string::npos);
}

TEST_F(Viewer, Utf8NoticesShowInCp437)
{
    std::ofstream("tiedoitu.txt", std::ios::binary)
        << reinterpret_cast<const char*>(u8"Kesäkuussa suljettu juhannuksena\n");
    bool found = false;
    kit::test::at_wait([&] { found = kit::test::find("Kesäkuussa suljettu juhannuksena"); });
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(nayta_tdsto("tiedoitu.txt"), 1);
    EXPECT_TRUE(found);
}

}  // namespace
