/*
 * Translates what curses reports, be it a character, a KEY_ code or a mouse state, into the kit's
 * key numbers. The functions keep no state and make no curses calls. A character without a usable
 * CP437 form gives DROP, while input the kit has no use for gives IGNORE.
 */
#include "kit/curses_keys.h"

#include <curses.h>

#include "kit/charset.h"
#include "kit/keys.h"

namespace kit::curses_keys {

int map_key(bool function_key, unsigned value)
{
    if (!function_key) {
        switch (value) {
        case 13:
        case 10: return K_ENTER;
        case 9: return K_TAB;
        case 8:
        case 127: return K_BKSP;
        case 0: return IGNORE;
        default: break;
        }
        // Enter, Tab and Backspace are taken out above, so the other control codes, such as 1 for
        // Ctrl+A, pass unchanged.
        if (value < 0x20)
            return static_cast<int>(value);
        int b = unicode_to_cp437(static_cast<char32_t>(value));
        if (b <= 0 || b == 0x7F)
            return DROP;
        return b;
    }
    int v = static_cast<int>(value);
    // Function keys come in banks of twelve: KEY_F(15) gives 15 - 12 = 3, so Shift+F3. Numbers 37
    // to 48 have no bank here and end as IGNORE.
    if (v >= KEY_F(1) && v <= KEY_F(12))
        return key_f(v - KEY_F(0));
    if (v >= KEY_F(13) && v <= KEY_F(24))
        return key_shift_f(v - KEY_F(12));
    if (v >= KEY_F(25) && v <= KEY_F(36))
        return key_ctrl_f(v - KEY_F(24));
    if (v >= KEY_F(49) && v <= KEY_F(60))
        return key_alt_f(v - KEY_F(48));
    switch (v) {
    case KEY_UP: return K_UP;
    case KEY_DOWN: return K_DOWN;
    case KEY_LEFT: return K_LEFT;
    case KEY_RIGHT: return K_RIGHT;
    case KEY_HOME:
    case KEY_A1: return K_HOME;
    case KEY_END:
    case KEY_C1: return K_END;
    case KEY_PPAGE:
    case KEY_A3: return K_PGUP;
    case KEY_NPAGE:
    case KEY_C3: return K_PGDN;
    case KEY_IC: return K_INS;
    case KEY_DC: return K_DEL;
    case KEY_BTAB: return K_SHIFT_TAB;
    case KEY_ENTER: return K_ENTER;
    case KEY_BACKSPACE: return K_BKSP;
    default: return IGNORE;
    }
}

int map_mouse(unsigned long bstate, int row, int col)
{
    if (!(bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)))
        return IGNORE;
    return key_click(row, col);  // 0, IGNORE, off the cells a click can name
}

int esc_digit(unsigned value)
{
    if (value >= '1' && value <= '9')
        return key_f(static_cast<int>(value - '0'));
    if (value == '0')
        return K_F10;
    return 0;
}

}  // namespace kit::curses_keys
