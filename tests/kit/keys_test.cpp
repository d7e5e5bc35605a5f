/*
 * Pins the kit's key codes and names, the translation of curses input into those codes, and the
 * cell comparison that limits screen output. Input reaches the codes by two routes: a name in a
 * key script, or a curses key, character or mouse state. Both must end in the same numbers, or a
 * scripted key would not stand for the typed one. The tests call the functions directly on tables
 * of cases and start no kit.
 */
#include <curses.h>
#include <gtest/gtest.h>

#include "kit/backend_headless.h"
#include "kit/cell_diff.h"
#include "kit/curses_keys.h"
#include "kit/keys.h"

namespace {

using kit::curses_keys::map_key;

TEST(Keys, CodesThePartsCompare)
{
    // The codes are written as literals so that renumbering a constant fails here. F1 to F10 count
    // up from 0x13b, and the Shift, Ctrl and Alt runs follow at 0x154, 0x15e and 0x168, so
    // Shift+F2 is 0x154 + 1 = 0x155.
    EXPECT_EQ(kit::K_F1, 0x13b);
    EXPECT_EQ(kit::K_F2, 0x13c);
    EXPECT_EQ(kit::K_F10, 0x144);
    EXPECT_EQ(kit::K_SHIFT_F2, 0x155);
    EXPECT_EQ(kit::K_CTRL_F2, 0x15f);
    EXPECT_EQ(kit::K_ALT_F10, 0x171);
    EXPECT_EQ(kit::K_SHIFT_F3, 0x156);
    // F11 does not continue the run: after F10 at 0x144 it jumps to 0x185, so key_f() cannot
    // simply add the number to a base.
    EXPECT_EQ(kit::key_f(11), 0x185);
    EXPECT_EQ(kit::key_shift_f(10), 0x15d);
    EXPECT_EQ(kit::key_ctrl_f(10), 0x167);
}

TEST(Keys, ScriptNamesRoundTrip)
{
    struct Case {
        const char* name;
        int key;
    } cases[] = {{"F1", 0x13b},   {"F10", 0x144},   {"F12", 0x186}, {"S-F2", 0x155},
                 {"C-F2", 0x15f}, {"A-F10", 0x171}, {"ESC", 27},    {"ENTER", 13},
                 {"TAB", 9},      {"S-TAB", 0x10f}, {"UP", 0x148},  {"DOWN", 0x150},
                 {"PGDN", 0x151}, {"DEL", 0x153},   {"BKSP", 8},    {"0x13c", 0x13c}};
    for (auto c : cases) {
        EXPECT_EQ(kit::key_by_name(c.name), c.key) << c.name;
        // The hex spelling is left out of the way back: 0x13c is the code of F2, so its digits are
        // not the name to expect.
        if (c.name[0] != '0') {
            EXPECT_EQ(kit::key_name(c.key), c.name);
        }
    }
    // Zero is the failure result, so no key may have the code 0. A name has to match to its end
    // (ENTERX fails), F numbers stop at 12, and a click needs both numbers, with column 256
    // already out of range.
    for (const char* bad : {"F0", "F13", "X-F1", "0x", "0xzz", "ENTERX", "", "CLICK:", "CLICK:3",
                            "CLICK:3:", "CLICK:x:4", "CLICK:1:256", "CLICK:-1:4"}) {
        EXPECT_EQ(kit::key_by_name(bad), 0) << bad;
    }
}

// A click carries its cell; it is no key the programs compare.
TEST(Keys, ClickOfACell)
{
    const int click = kit::key_by_name("CLICK:15:23");
    EXPECT_TRUE(kit::is_click(click));
    EXPECT_EQ(kit::click_row(click), 15);
    EXPECT_EQ(kit::click_col(click), 23);
    EXPECT_EQ(kit::key_name(click), "CLICK:15:23");
    // Cell 0,0 adds nothing, so K_CLICK is the lowest click code. Lying above 0xFFFF keeps clicks
    // apart from characters and function keys.
    EXPECT_EQ(kit::key_click(0, 0), kit::K_CLICK);
    EXPECT_GT(kit::K_CLICK, 0xFFFF);
    for (int key : {0, int{'a'}, kit::K_ESC, kit::K_F10, kit::K_DEL})
        EXPECT_FALSE(kit::is_click(key)) << key;
}

// ncurses numbers function keys in blocks of twelve per modifier: 1 to 12 plain, 13 to 24 Shift,
// 25 to 36 Ctrl, 49 to 60 Alt. KEY_F(34) is thus 34 - 24 = Ctrl+F10. KEY_F(40) falls in the
// Ctrl+Shift block, which has no kit code and is ignored.
TEST(CursesKeys, TerminfoKeysMapToKitCodes)
{
    struct Case {
        int curses;
        int kit;
    } cases[] = {
        {KEY_F(1), kit::K_F1},
        {KEY_F(2), kit::K_F2},
        {KEY_F(10), kit::K_F10},
        {KEY_F(12), kit::K_F12},
        {KEY_F(13), kit::K_SHIFT_F1},
        {KEY_F(14), kit::K_SHIFT_F2},
        {KEY_F(15), kit::K_SHIFT_F3},
        {KEY_F(26), kit::K_CTRL_F2},
        {KEY_F(34), kit::K_CTRL_F10},
        {KEY_F(58), kit::K_ALT_F10},
        {KEY_F(49), kit::K_ALT_F1},
        {KEY_UP, kit::K_UP},
        {KEY_DOWN, kit::K_DOWN},
        {KEY_LEFT, kit::K_LEFT},
        {KEY_RIGHT, kit::K_RIGHT},
        {KEY_HOME, kit::K_HOME},
        {KEY_END, kit::K_END},
        {KEY_PPAGE, kit::K_PGUP},
        {KEY_NPAGE, kit::K_PGDN},
        {KEY_IC, kit::K_INS},
        {KEY_DC, kit::K_DEL},
        {KEY_BTAB, kit::K_SHIFT_TAB},
        {KEY_ENTER, kit::K_ENTER},
        {KEY_BACKSPACE, kit::K_BKSP},
        {KEY_F(40), kit::curses_keys::IGNORE},
        {KEY_MOUSE, kit::curses_keys::IGNORE},
    };
    for (auto c : cases)
        EXPECT_EQ(map_key(true, static_cast<unsigned>(c.curses)), c.kit) << c.curses;
}

// A key file gives a click by its cell.
TEST(Keys, ScriptTakesAClick)
{
    std::vector<int> keys;
    std::string error;
    // Quoted text gives its characters as keys, # drops the rest of its line, and reading goes on
    // at the next one, so ENTER still counts.
    ASSERT_TRUE(kit::parse_key_script("\"e\" CLICK:15:40 # EI\nENTER\n", &keys, &error)) << error;
    EXPECT_EQ(keys, (std::vector<int>{'e', kit::key_click(15, 40), kit::K_ENTER}));
    EXPECT_FALSE(kit::parse_key_script("CLICK:15", &keys, &error));
    EXPECT_EQ(error, "line 1: unknown key 'CLICK:15'");
}

// Of the mouse only the left button's press (or click) is taken.
TEST(CursesKeys, LeftPressIsAClickOfItsCell)
{
    struct Case {
        unsigned long bstate;
        int kit;
    } cases[] = {
        {BUTTON1_PRESSED, kit::key_click(15, 40)},
        {BUTTON1_CLICKED, kit::key_click(15, 40)},
        {BUTTON1_RELEASED, kit::curses_keys::IGNORE},
        {BUTTON1_DOUBLE_CLICKED, kit::curses_keys::IGNORE},
        {BUTTON2_PRESSED, kit::curses_keys::IGNORE},
        {BUTTON3_PRESSED, kit::curses_keys::IGNORE},
        {REPORT_MOUSE_POSITION, kit::curses_keys::IGNORE},
    };
    for (auto c : cases)
        EXPECT_EQ(kit::curses_keys::map_mouse(c.bstate, 15, 40), c.kit) << c.bstate;
    // A position off the screen is no click, even with the right button state.
    EXPECT_EQ(kit::curses_keys::map_mouse(BUTTON1_PRESSED, -1, 3), kit::curses_keys::IGNORE);
}

// The first argument of map_key() tells a curses key code from a character, as the same number can
// be either. Characters become one CP437 byte, ä (0xE4) giving 0x84; line feed and carriage return
// both become Enter, and 127 becomes backspace.
TEST(CursesKeys, TypedCharactersBecomeCp437)
{
    struct Case {
        unsigned wc;
        int kit;
    } cases[] = {{'a', 'a'},
                 {0xE4, 0x84},
                 {0xF6, 0x94},
                 {0xC5, 0x8F},
                 {0xC4, 0x8E},
                 {13, 13},
                 {10, 13},
                 {9, 9},
                 {127, 8},
                 {8, 8},
                 {27, 27},
                 {0x20AC, kit::curses_keys::DROP},  // euro: refused with a beep
                 {0x4E00, kit::curses_keys::DROP},
                 {0, kit::curses_keys::IGNORE}};
    for (auto c : cases)
        EXPECT_EQ(map_key(false, c.wc), c.kit) << c.wc;
    // Digits count as on the keyboard row, so '0' comes after '9' and means F10. Anything else
    // gives 0, no key.
    EXPECT_EQ(kit::curses_keys::esc_digit('1'), kit::K_F1);
    EXPECT_EQ(kit::curses_keys::esc_digit('9'), kit::K_F9);
    EXPECT_EQ(kit::curses_keys::esc_digit('0'), kit::K_F10);
    EXPECT_EQ(kit::curses_keys::esc_digit('a'), 0);
}

// apply() compares a frame with the one it was last given, calls the writer for each differing
// cell and returns their number.
TEST(CellDiff, OnlyChangedCellsAreWritten)
{
    kit::CellDiff d;
    d.resize(25, 80);
    std::vector<kit::Cell> frame(25 * 80, kit::Cell{' ', 0x07});
    int writes = 0;
    auto count = [&](int, int, kit::Cell) { ++writes; };
    EXPECT_EQ(d.apply(frame, count), 2000u);  // first frame: everything
    EXPECT_EQ(d.apply(frame, count), 0u);     // unchanged: nothing
    frame[5 * 80 + 7] = {'X', 0x07};
    // A changed attribute alone makes a cell differ. This is also the last cell, index 24 * 80 +
    // 79 = 1999, so the comparison has to reach the end of the frame.
    frame[24 * 80 + 79].attr = 0x70;
    std::vector<std::pair<int, int>> where;
    EXPECT_EQ(d.apply(frame, [&](int r, int c, kit::Cell) { where.push_back({r, c}); }), 2u);
    EXPECT_EQ(where, (std::vector<std::pair<int, int>>{{5, 7}, {24, 79}}));
    // After invalidate() the remembered frame no longer counts, so an unchanged frame is written
    // whole again.
    d.invalidate();
    EXPECT_EQ(d.apply(frame, count), 2000u);
}

}  // namespace
