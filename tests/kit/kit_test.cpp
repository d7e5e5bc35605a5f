#include <gtest/gtest.h>

#include "kit/config.h"
#include "kit/window.h"
#include "tests/kit/kit_fixture.h"

namespace {

using FacadeTest = KitTest;

TEST_F(FacadeTest, DelaysAreRecordedNotSlept)
{
    kit::delay(250);
    kit::delay(3);  // under 5: no wait on a terminal, still recorded here
    EXPECT_EQ(kit::test::delays(), (std::vector<int>{250, 3}));
    kit::beep();
    kit::beep();
    EXPECT_EQ(kit::test::beeps(), 2);
}

TEST_F(FacadeTest, ClockSetByTheTest)
{
    kit::test::set_now(19960305, 81502);
    EXPECT_EQ(kit::today(), 19960305);
    EXPECT_EQ(kit::time_of_day(), 81502);
    EXPECT_EQ(kit::now().date, 19960305);
}

TEST_F(FacadeTest, KeyWaitingDoesNotTakeTheKey)
{
    EXPECT_EQ(kit::key_waiting(), 0);
    kit::test::keys({kit::K_ESC, 'a'});
    EXPECT_EQ(kit::key_waiting(), kit::K_ESC);
    EXPECT_EQ(kit::key_waiting(), kit::K_ESC);
    EXPECT_EQ(kit::wait_key(), kit::K_ESC);
    EXPECT_EQ(kit::key_waiting(), 'a');
    EXPECT_EQ(kit::wait_key(), 'a');
    EXPECT_THROW(kit::wait_key(), kit::test::OutOfKeys);
}

// Lists poll once a line: an unchanged screen is not composed and sent again,
// a changed one is, and a key typed meanwhile is seen at the next poll.
TEST_F(FacadeTest, KeyWaitingSendsOnlyAChangedScreen)
{
    EXPECT_EQ(kit::key_waiting(), 0);
    const int flushes = kit::test::flushes();
    kit::test::key_after_polls(2, kit::K_ESC);
    EXPECT_EQ(kit::key_waiting(), 0);
    EXPECT_EQ(kit::key_waiting(), 0);
    EXPECT_EQ(kit::test::flushes(), flushes);
    kit::console_print("rivi 1");
    EXPECT_EQ(kit::key_waiting(), kit::K_ESC);
    EXPECT_EQ(kit::test::flushes(), flushes + 1);
    EXPECT_EQ(kit::key_waiting(), kit::K_ESC);
    EXPECT_EQ(kit::test::flushes(), flushes + 1);
    EXPECT_EQ(kit::wait_key(), kit::K_ESC);
}

// A click is an event for those that wait for one (forms); a plain key wait
// and the poll of a list pass over it.
TEST_F(FacadeTest, ClicksReachOnlyThoseThatWaitForThem)
{
    const int click = kit::key_click(15, 40);
    kit::test::keys({click, 'a', click, kit::K_ESC, click});
    EXPECT_EQ(kit::wait_key(), 'a');
    EXPECT_EQ(kit::key_waiting(), kit::K_ESC);
    EXPECT_EQ(kit::wait_key(), kit::K_ESC);
    EXPECT_EQ(kit::wait_event(), click);
    EXPECT_EQ(kit::test::keys_left(), 0);
}

TEST_F(FacadeTest, KeyAfterACheckpointIsNotWaitingBeforeThatWait)
{
    bool reached = false;
    kit::test::at_wait([&] { reached = true; });
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(kit::key_waiting(), 0);
    EXPECT_FALSE(reached);
    EXPECT_EQ(kit::wait_key(), kit::K_ESC);
    EXPECT_TRUE(reached);
}

TEST_F(FacadeTest, TypedCp437TextArrivesAsBytes)
{
    kit::test::type("äÖ");
    EXPECT_EQ(kit::wait_key(), 0x84);
    EXPECT_EQ(kit::wait_key(), 0x99);
}

TEST_F(FacadeTest, FatalShowsBothTextsClosesAndEndsWithOne)
{
    kit::console_print("alku\n");
    try {
        kit::fatal("dd_dberr:", "database not opened");
        FAIL() << "fatal returned";
    } catch (const kit::test::Terminated& t) {
        EXPECT_EQ(t.code, 1);
    }
    EXPECT_FALSE(kit::started());
    // The texts went to the bottom lines before the close and into the transcript.
    EXPECT_EQ(trimmed_row(24), "database not opened");
    EXPECT_EQ(trimmed_row(23), "dd_dberr:");
    EXPECT_EQ(kit::test::console(), "alku\ndd_dberr:\ndatabase not opened\n");
}

TEST_F(FacadeTest, TerminateIsReplaceable)
{
    EXPECT_THROW(kit::terminate(5), kit::test::Terminated);
    EXPECT_FALSE(kit::started());
    kit::test::start_headless();
    kit::test::throw_on_terminate();
    try {
        kit::terminate(7);
    } catch (const kit::test::Terminated& t) {
        EXPECT_EQ(t.code, 7);
    }
}

TEST_F(FacadeTest, ErrorNumberGetSetReset)
{
    EXPECT_EQ(kit::error(), 0);
    kit::set_error(kit::KE_DEFINITION);
    EXPECT_EQ(kit::error(), 3);
    kit::reset_error();
    EXPECT_EQ(kit::error(), 0);
}

TEST_F(FacadeTest, ConfigCallbackRunsFirstAndCanChangeTexts)
{
    static int calls = 0;
    static bool started_inside = true;
    kit::test::stop();
    kit::test::start_headless(25, 80, [] {
        ++calls;
        started_inside = kit::started();
        kit::config().general_texts[kit::TXT_NO_HELP] = "Ei ohjeita saatavilla";
        kit::config().attrs[5] = {0x70, 0x4F};
    });
    kit::test::throw_on_terminate();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(started_inside);
    EXPECT_STREQ(kit::general_text(2), "Ei ohjeita saatavilla");
    EXPECT_STREQ(kit::general_text(99), "");
    EXPECT_STREQ(kit::validation_text(15), "Protected field -- no changes allowed");
    EXPECT_STREQ(kit::validation_text(-1), kit::validation_text(0));
    // A restart resets the configuration to the defaults.
    kit::test::stop();
    kit::test::start_headless();
    EXPECT_STREQ(kit::general_text(2), "No help available");
}

TEST_F(FacadeTest, CursorStateReachesTheBackend)
{
    kit::cursor_show(false);
    kit::cursor_at(24, 0);
    int r, c;
    kit::test::cursor_pos(&r, &c);
    EXPECT_FALSE(kit::test::cursor_visible());
    EXPECT_EQ(r, 24);
    EXPECT_EQ(c, 0);
    kit::Window* w = kit::window_new(3, 4, 5, 10, 1, kit::Border::Single);
    kit::window_place_cursor(w, 1, 2);
    kit::test::cursor_pos(&r, &c);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(c, 7);
    kit::window_free(w);
}

TEST_F(FacadeTest, DumpIsUtf8)
{
    kit::Window* w = kit::window_new(0, 0, 3, 6, 1, kit::Border::Double);
    kit::window_print(w, "Äö");
    kit::window_show(w);
    std::string d = kit::test::dump_utf8();
    std::string first = d.substr(0, d.find('\n'));
    EXPECT_EQ(first, reinterpret_cast<const char*>(u8"╔════╗"));
    std::string second =
        d.substr(first.size() + 1, d.find('\n', first.size() + 1) - first.size() - 1);
    EXPECT_EQ(second, reinterpret_cast<const char*>(u8"║Äö  ║"));
    kit::window_free(w);
}

}  // namespace

// A terminal made smaller than the screen while the program runs: a note on
// what is still visible, keys typed meanwhile dropped, and the screen whole
// again once the terminal is large enough.
TEST_F(FacadeTest, ShrunkTerminalShowsANoteDropsKeysAndRedraws)
{
    kit::Window* w = kit::window_new(5, 10, 5, 40, -1, kit::Border::Double, " Lomake ");
    kit::window_show(w);
    kit::window_print_at(w, 1, 2, "Summa 12,30");
    std::vector<std::string> before, small, less_small, after;
    auto grab = [](std::vector<std::string>* out, int rows) {
        return [out, rows] {
            for (int r = 0; r < rows; ++r)
                out->push_back(trimmed_row(r));
        };
    };
    kit::test::at_wait(grab(&before, 25));
    kit::test::resize(20, 60);
    kit::test::at_wait(grab(&small, 20));
    kit::test::keys({'x', kit::K_ENTER, kit::K_F10});  // not acted on
    kit::test::resize(25, 79);                         // still one column short
    kit::test::at_wait(grab(&less_small, 25));
    kit::test::key(kit::K_ESC);
    kit::test::resize(30, 100);
    kit::test::at_wait(grab(&after, 25));
    kit::test::key('q');
    EXPECT_EQ(kit::wait_key(), 'q');
    EXPECT_EQ(kit::test::keys_left(), 0);
    ASSERT_EQ(small.size(), 20u);
    std::string note;
    for (const std::string& r : small) {
        EXPECT_LE(r.size(), 60u) << r;
        note += r + " ";
    }
    // The kit's own text (general text 15); the programs configure theirs.
    EXPECT_NE(note.find("The terminal is too small"), std::string::npos) << note;
    EXPECT_NE(note.find("80 x 25"), std::string::npos) << note;
    EXPECT_NE(note.find("now 60 x 20"), std::string::npos) << note;
    EXPECT_EQ(note.find("Summa"), std::string::npos) << note;
    std::string note2;
    for (const std::string& r : less_small)
        note2 += r + " ";
    EXPECT_NE(note2.find("now 79 x 25"), std::string::npos) << note2;
    EXPECT_EQ(after, before);
    kit::window_free(w);
}

// A resize to a size that still fits is no pause at all.
TEST_F(FacadeTest, ResizeThatStillFitsIsPassedOver)
{
    kit::test::resize(40, 120);
    kit::test::key('a');
    EXPECT_EQ(kit::key_waiting(), 'a');
    EXPECT_EQ(kit::wait_key(), 'a');
}
