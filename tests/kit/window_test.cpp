/*
 * Exercises windows and the screen beneath them by drawing and then reading back characters and
 * attributes from the cells. Windows cover the console text and each other in the order they were
 * shown, and hiding one brings back what it covered. The status, message and error lines work on
 * the bottom rows, where the error line lies over the status. For calls that wait for a key, the
 * tests queue keys and checks beforehand, and these run in the queued order during the wait.
 */
#include <gtest/gtest.h>

#include "kit/config.h"
#include "kit/memfile.h"
#include "kit/window.h"
#include "tests/kit/kit_fixture.h"

namespace {

using kit::test::cell;

using WindowTest = KitTest;

// The size includes the border: 4 rows by 20 columns from 5,10 puts the far corner at 8,29. The
// shadow falls outside that size.
TEST_F(WindowTest, DoubleBorderWithTitleAndShadow)
{
    kit::Window* w = kit::window_new(5, 10, 4, 20, 1, kit::Border::Double, " Otsikko ", true);
    kit::window_show(w);
    kit::window_print(w, "rivi 1\nrivi 2");
    EXPECT_EQ(cell(5, 10).ch, kit::box::D_TL);
    EXPECT_EQ(cell(5, 29).ch, kit::box::D_TR);
    EXPECT_EQ(cell(8, 10).ch, kit::box::D_BL);
    EXPECT_EQ(cell(8, 29).ch, kit::box::D_BR);
    EXPECT_EQ(cell(6, 10).ch, kit::box::D_V);
    EXPECT_EQ(cell(8, 15).ch, kit::box::D_H);
    // Title centred in the 18 cells between the corners.
    EXPECT_EQ(kit::test::row(5).substr(10, 20),
              "\xC9\xCD\xCD\xCD\xCD Otsikko \xCD\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(kit::test::row(6).substr(11, 6), "rivi 1");
    EXPECT_EQ(kit::test::row(7).substr(11, 6), "rivi 2");
    unsigned char body = kit::attr_byte(1);
    EXPECT_EQ(cell(6, 11).attr, body);
    // Shadow: two columns right of the window from its second row, one row below from column +2.
    unsigned char sh = kit::shadow_attr();
    for (int r = 6; r <= 9; ++r) {
        EXPECT_EQ(cell(r, 30).attr, sh) << r;
        EXPECT_EQ(cell(r, 31).attr, sh) << r;
    }
    EXPECT_EQ(cell(9, 12).attr, sh);
    EXPECT_EQ(cell(9, 29).attr, sh);
    // These three cells lie one step outside the shadow: left of where its bottom row starts,
    // above where its right side starts, and below its last row.
    EXPECT_NE(cell(9, 11).attr, sh);
    EXPECT_NE(cell(5, 30).attr, sh);
    EXPECT_NE(cell(10, 31).attr, sh);
    kit::window_free(w);
    // Freeing a window that is still shown also takes it off the screen.
    EXPECT_EQ(cell(5, 10).ch, ' ');
}

TEST_F(WindowTest, SingleBorderBytes)
{
    kit::Window* w = kit::window_new(0, 0, 3, 3, 1, kit::Border::Single);
    kit::window_show(w);
    EXPECT_EQ(kit::test::row(0).substr(0, 3), "\xDA\xC4\xBF");
    EXPECT_EQ(kit::test::row(1).substr(0, 3), "\xB3 \xB3");
    EXPECT_EQ(kit::test::row(2).substr(0, 3), "\xC0\xC4\xD9");
    // The border takes a row and a column on each side, so a 3 by 3 window has a single cell for
    // text.
    EXPECT_EQ(kit::window_rows(w), 1);
    EXPECT_EQ(kit::window_cols(w), 1);
    kit::window_free(w);
}

// Window a covers rows 2 to 4 and columns 2 to 11, b rows 3 to 5 and columns 5 to 14. Cell 3,6
// belongs to both and tells which is on top; 3,4 belongs to a alone and 5,6 to b alone.
TEST_F(WindowTest, StackingShowRaisesHideRevealsWhatIsBeneath)
{
    kit::Window* a = kit::window_new(2, 2, 3, 10, 1);
    kit::Window* b = kit::window_new(3, 5, 3, 10, 2);
    // Printing works before the window is shown; the text is kept and appears with the first show.
    kit::window_print(a, "AAAAAAAAAA\nAAAAAAAAAA\nAAAAAAAAAA");
    kit::window_print(b, "BBBBBBBBBB\nBBBBBBBBBB\nBBBBBBBBBB");
    kit::window_show(a);
    kit::window_show(b);
    EXPECT_EQ(cell(3, 6).ch, 'B');
    EXPECT_EQ(cell(3, 4).ch, 'A');
    // Showing a window that is already visible moves it to the top.
    kit::window_show(a);  // raise
    EXPECT_EQ(cell(3, 6).ch, 'A');
    EXPECT_EQ(cell(5, 6).ch, 'B');
    kit::window_hide(a);
    EXPECT_EQ(cell(3, 6).ch, 'B');
    EXPECT_EQ(cell(2, 2).ch, ' ');
    EXPECT_FALSE(kit::window_is_shown(a));
    // A hidden window keeps its contents for the next show.
    kit::window_show(a);
    EXPECT_EQ(cell(2, 2).ch, 'A');
    kit::window_free(a);
    kit::window_free(b);
}

TEST_F(WindowTest, TeletypeWrapsAndScrolls)
{
    kit::Window* w = kit::window_new(0, 0, 2, 5, 1);
    kit::window_show(w);
    kit::window_print(w, "abcdefg");  // wraps after 5
    EXPECT_EQ(kit::test::row(0).substr(0, 5), "abcde");
    EXPECT_EQ(kit::test::row(1).substr(0, 5), "fg   ");
    kit::window_print(w, "\nxy");  // scrolls the first row away
    EXPECT_EQ(kit::test::row(0).substr(0, 5), "fg   ");
    EXPECT_EQ(kit::test::row(1).substr(0, 5), "xy   ");
    // Output goes on from where the last print stopped, so 42 lands directly after xy.
    kit::window_printf(w, "%d", 42);
    EXPECT_EQ(kit::test::row(1).substr(0, 5), "xy42 ");
    kit::window_clear(w);
    EXPECT_EQ(kit::test::row(0).substr(0, 5), "     ");
    kit::window_free(w);
}

// With one row there is no wrapping: text past the 8th column is dropped, not scrolled in. A
// newline blanks the row and starts again at its left edge, which lets a progress text be
// rewritten in place.
TEST_F(WindowTest, OneRowWindowCutsAndRestartsOnNewline)
{
    kit::Window* w = kit::window_new(10, 0, 1, 8, 1);
    kit::window_show(w);
    kit::window_print(w, "Hetki, talletan tiedot");
    EXPECT_EQ(kit::test::row(10).substr(0, 8), "Hetki, t");
    kit::window_print(w, "\nOK");
    EXPECT_EQ(kit::test::row(10).substr(0, 8), "OK      ");
    kit::window_free(w);
}

TEST_F(WindowTest, PrintAtIsClippedAndKeepsTextCursor)
{
    kit::Window* w = kit::window_new(0, 70, 3, 10, 1, kit::Border::Single);
    kit::window_show(w);
    // The interior spans screen columns 71 to 78. Starting at its column 5, which is 76 on screen,
    // only three characters fit, and the border at 79 must stay intact.
    kit::window_print_at(w, 0, 5, "pitkä teksti", 2);
    EXPECT_EQ(kit::test::row(1).substr(71, 9), "     pit\xB3");
    EXPECT_EQ(cell(1, 76).attr, kit::attr_byte(2));
    kit::window_print_at(w, 5, 0, "outside");  // no row 5: nothing happens
    int r, c;
    kit::window_text_cursor(w, &r, &c);
    // Printing at a position leaves the running text cursor alone, so it can be mixed with
    // window_print without moving where that continues.
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 0);
    // The last argument is a field length: "ab" is filled to 4 cells, which blanks anything left
    // there from before.
    kit::window_print_at(w, 0, 0, "ab", -1, 4);  // fixed length pads
    EXPECT_EQ(kit::test::row(1).substr(71, 5), "ab   ");
    kit::window_free(w);
}

TEST_F(WindowTest, ErrorWindowOverlaysStatusRowAndWaitsForKey)
{
    kit::status_set("Tila");
    EXPECT_EQ(trimmed_row(24), "Tila");
    std::string seen;
    // The error text is on screen only while error_show waits, so it has to be captured from
    // inside the wait. By the time the call returns, the status text is back.
    kit::test::at_wait([&] { seen = trimmed_row(24); });
    kit::test::keys({'x'});
    EXPECT_EQ(kit::error_show("Virhe!", true, true), 'x');
    EXPECT_EQ(seen, "Virhe!");
    EXPECT_EQ(kit::test::beeps(), 1);
    EXPECT_FALSE(kit::error_is_shown());
    EXPECT_EQ(trimmed_row(24), "Tila");
    // Without a wait it stays until hidden.
    kit::error_show("Jää näkyviin", false, false);
    EXPECT_TRUE(kit::error_is_shown());
    EXPECT_STREQ(kit::error_text(), "Jää näkyviin");
    // The colour is found in two steps, from the role to an attribute number and from that to the
    // byte for the current video mode.
    EXPECT_EQ(cell(24, 0).attr, kit::attr_byte(kit::role_attr(kit::ROLE_ERROR)));
    kit::error_hide();
    // Hiding also drops the text, so an old message cannot be read back afterwards.
    EXPECT_STREQ(kit::error_text(), "");
}

TEST_F(WindowTest, ErrorWindowOpenOnlyWhenNotShownAndCutsLongText)
{
    // Opening is harmless when the line is already up, so callers may open before each print and
    // still build one text from several pieces.
    kit::error_open();
    kit::error_print("eka ");
    kit::error_open();  // already shown: keeps the text
    kit::error_printf("toka %d", 2);
    EXPECT_STREQ(kit::error_text(), "eka toka 2");
    std::string longer(100, 'x');
    // Unlike error_print, this replaces the text: none of "eka toka 2" remains. Of the 100
    // characters 80 are kept.
    kit::error_show(longer.c_str(), false, false);
    EXPECT_EQ(std::string(kit::error_text()), std::string(80, 'x'));
}

TEST_F(WindowTest, TimedMessagesRecordTheirDelayAndHide)
{
    kit::message_timed("Odota hetki...", 200);
    kit::error_timed("Huomio", 150);
    // Both calls take their own line down again before returning, so no separate hide is needed.
    EXPECT_FALSE(kit::message_is_shown());
    EXPECT_FALSE(kit::error_is_shown());
    // An assert, not an expect, because the lines below index the list and must not run if it is
    // shorter.
    ASSERT_EQ(kit::test::delays().size(), 2u);
    EXPECT_EQ(kit::test::delays()[0], 200);
    EXPECT_EQ(kit::test::delays()[1], 150);
}

TEST_F(WindowTest, MessageLinePlacedAndRewrittenFromItsStart)
{
    kit::message_print("Hetki, täytän taulukon... 1 ");
    EXPECT_EQ(trimmed_row(23), "Hetki, täytän taulukon... 1");
    // The leading newline restarts the line, so the count changes from 1 to 2 in place instead of
    // being appended.
    kit::message_print("\nHetki, täytän taulukon... 2 ");
    EXPECT_EQ(trimmed_row(23), "Hetki, täytän taulukon... 2");
    EXPECT_STREQ(kit::message_text(), "Hetki, täytän taulukon... 2");
    // Takes row, column, height and width. Moving the line keeps it shown and clears row 23, and
    // the next print starts with an empty text.
    kit::message_place(20, 10, 1, 30);
    EXPECT_TRUE(kit::message_is_shown());
    kit::message_print("siirretty");
    EXPECT_EQ(trimmed_row(20), "          siirretty");
    EXPECT_EQ(trimmed_row(23), "");
    kit::message_hide();
    EXPECT_EQ(trimmed_row(20), "");
}

TEST_F(WindowTest, MonochromeModeTakesTheMonoColumn)
{
    // Each entry holds the monochrome byte first and the colour byte second. The choice is made
    // when attr_byte is called, so a change to mode 7 takes effect at once.
    kit::config().attrs[12] = {0x70, 0x1E};
    EXPECT_EQ(kit::attr_byte(12), 0x1E);
    kit::test::set_video_mode(7);
    EXPECT_EQ(kit::attr_byte(12), 0x70);
    EXPECT_EQ(kit::video_mode(), 7);
}

// Each check records the top row after the keys queued before it. Down moves to row 1, Right drops
// the first letter, and End goes to row 7, the last top row that fills three lines of a ten-row
// file, while keeping the sideways shift. F10 is not a scrolling key, so it ends the browse and is
// returned.
TEST_F(WindowTest, BrowseScrollsAMemoryFileAndReturnsTheLeavingKey)
{
    kit::MemFile* mf = kit::mf_create(10, 30);
    for (int i = 0; i < 10; ++i) {
        // Rows of 24 characters in a window 10 wide leave something to scroll sideways.
        std::string s = "rivi " + std::to_string(i) + " abcdefghijklmnopq";
        kit::mf_put_row(mf, i, s.c_str());
    }
    kit::Window* w = kit::window_new(0, 0, 3, 10, 1);
    kit::window_attach_memfile(w, mf, 0, 0);
    std::vector<std::string> tops;
    kit::test::keys({kit::K_DOWN});
    kit::test::at_wait([&] { tops.push_back(trimmed_row(0)); });
    kit::test::keys({kit::K_RIGHT});
    kit::test::at_wait([&] { tops.push_back(trimmed_row(0)); });
    kit::test::keys({kit::K_END});
    kit::test::at_wait([&] { tops.push_back(trimmed_row(0)); });
    kit::test::keys({kit::K_DOWN, kit::K_F10});
    EXPECT_EQ(kit::window_browse(w), kit::K_F10);
    EXPECT_EQ(tops, (std::vector<std::string>{"rivi 1 abc", "ivi 1 abcd", "ivi 7 abcd"}));
    EXPECT_EQ(trimmed_row(0), "ivi 7 abcd");  // Down at the end stays
    // The window does not own the memory file it shows, so the test frees both, the window first
    // while its file still exists.
    kit::window_free(w);
    kit::mf_free(mf);
}

TEST_F(WindowTest, ConsoleTeletypeAndTranscript)
{
    // The leading newline leaves screen row 0 empty, which is why the version text is read from
    // row 1.
    kit::console_printf("\nTQ1 ver. %s\n", "1.0");
    kit::console_print("Odota hetki...");
    EXPECT_EQ(trimmed_row(1), "TQ1 ver. 1.0");
    EXPECT_EQ(trimmed_row(2), "Odota hetki...");
    EXPECT_EQ(kit::test::console(), "\nTQ1 ver. 1.0\nOdota hetki...");
    // Windows lie above the console.
    kit::Window* w = kit::window_new(1, 0, 1, 5, 1);
    kit::window_print(w, "ikkun");
    kit::window_show(w);
    // The window hides only its own five cells; the rest of the console line, "er. 1.0", shows to
    // its right.
    EXPECT_EQ(trimmed_row(1), "ikkuner. 1.0");
    kit::window_free(w);
    // Clearing sends the console back to row 0 and empties the current transcript, while
    // console_all still returns everything printed before.
    kit::clear_screen();
    EXPECT_EQ(trimmed_row(1), "");
    EXPECT_EQ(kit::test::console(), "");
    kit::console_print("uusi\n");
    EXPECT_EQ(kit::test::console(), "uusi\n");
    EXPECT_EQ(kit::test::console_all(), "\nTQ1 ver. 1.0\nOdota hetki...uusi\n");
    EXPECT_EQ(trimmed_row(0), "uusi");
}

TEST_F(WindowTest, ConsoleScrollsAtTheBottom)
{
    for (int i = 0; i < 30; ++i)
        kit::console_printf("rivi %d\n", i);
    // The last newline leaves the cursor on an empty row 24. Thirty lines and that empty one make
    // 31 rows for a screen of 25, so the first six, 0 to 5, have scrolled away.
    EXPECT_EQ(trimmed_row(0), "rivi 6");
    EXPECT_EQ(trimmed_row(23), "rivi 29");
    EXPECT_EQ(trimmed_row(24), "");
}

}  // namespace
