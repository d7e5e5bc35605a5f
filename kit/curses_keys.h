// Terminal key -> kit key, kept apart from the terminal so it can be tested.
#pragma once

namespace kit::curses_keys {

constexpr int DROP = -1;   // a character without a CP437 form: beep, drop it
constexpr int IGNORE = 0;  // nothing for the kit (mouse, resize, unknown keys)

// function_key: wget_wch said KEY_CODE_YES (value is a curses KEY_ code);
// else value is a Unicode character.
int map_key(bool function_key, unsigned value);
// A mouse event (curses button state and cell): a left press or click is a
// kit click (keys.h); every other mouse event is IGNORE.
int map_mouse(unsigned long bstate, int row, int col);
// Esc followed at once by a digit: '1'..'9' F1..F9, '0' F10; 0 for others.
int esc_digit(unsigned value);

}  // namespace kit::curses_keys
