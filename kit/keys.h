// Key codes of the kit: bytes 0x01-0xFF are themselves (CP437), extended keys
// are 0x100 + the PC scan code, as the programs compare them.
#pragma once
#include <string>
#include <string_view>

namespace kit {

constexpr int K_BKSP = 8;
constexpr int K_TAB = 9;
constexpr int K_ENTER = 13;
constexpr int K_ESC = 27;
constexpr int K_SPACE = 32;

constexpr int K_SHIFT_TAB = 0x10f;

constexpr int K_F1 = 0x13b, K_F2 = 0x13c, K_F3 = 0x13d, K_F4 = 0x13e, K_F5 = 0x13f;
constexpr int K_F6 = 0x140, K_F7 = 0x141, K_F8 = 0x142, K_F9 = 0x143, K_F10 = 0x144;
constexpr int K_F11 = 0x185, K_F12 = 0x186;

constexpr int K_SHIFT_F1 = 0x154, K_SHIFT_F2 = 0x155, K_SHIFT_F3 = 0x156, K_SHIFT_F10 = 0x15d;
constexpr int K_CTRL_F1 = 0x15e, K_CTRL_F2 = 0x15f, K_CTRL_F10 = 0x167;
constexpr int K_ALT_F1 = 0x168, K_ALT_F2 = 0x169, K_ALT_F10 = 0x171;
constexpr int K_SHIFT_F11 = 0x187, K_SHIFT_F12 = 0x188;
constexpr int K_CTRL_F11 = 0x189, K_CTRL_F12 = 0x18a;
constexpr int K_ALT_F11 = 0x18b, K_ALT_F12 = 0x18c;

constexpr int K_HOME = 0x147, K_UP = 0x148, K_PGUP = 0x149, K_LEFT = 0x14b;
constexpr int K_RIGHT = 0x14d, K_END = 0x14f, K_DOWN = 0x150, K_PGDN = 0x151;
constexpr int K_INS = 0x152, K_DEL = 0x153;

// A left click of the mouse on a screen cell (row and column from 0): an
// event of its own, above every key code.
constexpr int K_CLICK = 0x10000;
int key_click(int row, int col);
bool is_click(int key);
int click_row(int key);
int click_col(int key);

// Function key n (1..12) plain, with Shift, Ctrl or Alt; 0 for n out of range.
int key_f(int n);
int key_shift_f(int n);
int key_ctrl_f(int n);
int key_alt_f(int n);

// Names used in key scripts: F1-F12, S-F1.., C-F1.., A-F1.., ESC, ENTER, TAB, S-TAB,
// UP, DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN, INS, DEL, BKSP, SPACE, hex 0x13c,
// and CLICK:ROW:COL for a click. Returns 0 for an unknown name.
int key_by_name(std::string_view name);
// Name of an extended key ("F2", "S-F2"), of a click ("CLICK:15:23"), the
// character itself for a printable byte, else a hex code.
std::string key_name(int key);

}  // namespace kit
