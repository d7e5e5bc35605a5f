/*
 * Converts between key codes, their script names and mouse clicks packed into one int.
 * key_by_name() tries the fixed table, then clicks, hex codes and function keys; key_name() goes
 * through table, clicks, function keys and printable characters and ends in hex. Zero stands for
 * no key, so the parsers leave range checks to key_click() and the key_f() family.
 */
#include "kit/keys.h"

#include <algorithm>
#include <cstdio>

namespace kit {

int key_click(int row, int col)
{
    if (row < 0 || row > 0xFF || col < 0 || col > 0xFF)
        return 0;
    // Row 15, column 23 gives 0x10000 + 0xF00 + 0x17 = 0x10F17. Each part has to fit in 8 bits, or
    // click_row() and click_col() would read back another cell.
    return K_CLICK + (row << 8) + col;
}
bool is_click(int key)
{
    return key >= K_CLICK && key < K_CLICK + 0x10000;
}
int click_row(int key)
{
    return is_click(key) ? (key - K_CLICK) >> 8 : -1;
}
int click_col(int key)
{
    return is_click(key) ? (key - K_CLICK) & 0xFF : -1;
}

int key_f(int n)
{
    // F1 to F10 have consecutive codes, so F3 is 0x13b + 2 = 0x13d; F11 and F12 lie apart. The
    // Shift, Ctrl and Alt versions follow the same pattern.
    if (n >= 1 && n <= 10)
        return K_F1 + n - 1;
    if (n == 11)
        return K_F11;
    if (n == 12)
        return K_F12;
    return 0;
}
int key_shift_f(int n)
{
    if (n >= 1 && n <= 10)
        return K_SHIFT_F1 + n - 1;
    if (n == 11)
        return K_SHIFT_F11;
    if (n == 12)
        return K_SHIFT_F12;
    return 0;
}
int key_ctrl_f(int n)
{
    if (n >= 1 && n <= 10)
        return K_CTRL_F1 + n - 1;
    if (n == 11)
        return K_CTRL_F11;
    if (n == 12)
        return K_CTRL_F12;
    return 0;
}
int key_alt_f(int n)
{
    if (n >= 1 && n <= 10)
        return K_ALT_F1 + n - 1;
    if (n == 11)
        return K_ALT_F11;
    if (n == 12)
        return K_ALT_F12;
    return 0;
}

namespace {
struct Named {
    const char* name;
    int key;
};
// Read in both directions, so an entry added here can be parsed and printed. If two names share a
// code, key_name() gives the first.
constexpr Named kNames[] = {
    {"ESC", K_ESC},   {"ENTER", K_ENTER}, {"TAB", K_TAB},   {"S-TAB", K_SHIFT_TAB},
    {"UP", K_UP},     {"DOWN", K_DOWN},   {"LEFT", K_LEFT}, {"RIGHT", K_RIGHT},
    {"HOME", K_HOME}, {"END", K_END},     {"PGUP", K_PGUP}, {"PGDN", K_PGDN},
    {"INS", K_INS},   {"DEL", K_DEL},     {"BKSP", K_BKSP}, {"SPACE", K_SPACE},
};

// A number of up to three digits; -1 for anything else.
int small_number(std::string_view s)
{
    if (s.empty() || s.size() > 3)
        return -1;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The n of "Fn" (one or two digits); 0 for others.
int fkey_number(std::string_view s)
{
    if (s.size() < 2 || s.size() > 3 || s[0] != 'F')
        return 0;
    // Turns the -1 of a bad number into 0. F99 passes as 99 and is refused by key_f().
    return std::max(0, small_number(s.substr(1)));
}

// "CLICK:ROW:COL"
int click_by_name(std::string_view name)
{
    constexpr std::string_view prefix = "CLICK:";
    // substr() stops at the end of a shorter name, so no length check is needed.
    if (name.substr(0, prefix.size()) != prefix)
        return 0;
    std::string_view rest = name.substr(prefix.size());
    std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return 0;
    int row = small_number(rest.substr(0, colon)), col = small_number(rest.substr(colon + 1));
    // CLICK:300:5 parses, but key_click() refuses row 300. In CLICK:1:2:3 the column text is
    // "2:3", which is no number.
    return row < 0 || col < 0 ? 0 : key_click(row, col);
}
}  // namespace

int key_by_name(std::string_view name)
{
    // Has to come first: S-TAB would otherwise reach the S- branch below and give 0.
    for (const auto& e : kNames) {
        if (name == e.name)
            return e.key;
    }
    if (int click = click_by_name(name))
        return click;
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        int v = 0;
        for (char c : name.substr(2)) {
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return 0;
            v = v * 16 + d;
            // Tested at each digit, so v cannot overflow however long the name is. 0x13c goes 1,
            // 19, 316, which is K_F2; 0x10000, the first click code, is refused.
            if (v > 0xFFFF)
                return 0;
        }
        return v;
    }
    if (name.size() > 2 && name[1] == '-') {
        int n = fkey_number(name.substr(2));
        switch (name[0]) {
        case 'S': return key_shift_f(n);
        case 'C': return key_ctrl_f(n);
        case 'A': return key_alt_f(n);
        default: return 0;
        }
    }
    return key_f(fkey_number(name));
}

std::string key_name(int key)
{
    for (const auto& e : kNames) {
        if (key == e.key)
            return e.name;
    }
    char buf[24];
    if (is_click(key)) {
        std::snprintf(buf, sizeof buf, "CLICK:%d:%d", click_row(key), click_col(key));
        return buf;
    }
    // For n from 1 to 12 the key_f() family never returns 0, so key 0 matches nothing here and
    // ends as "0x0".
    for (int n = 1; n <= 12; ++n) {
        const char* prefix = key == key_f(n)         ? ""
                             : key == key_shift_f(n) ? "S-"
                             : key == key_ctrl_f(n)  ? "C-"
                             : key == key_alt_f(n)   ? "A-"
                                                     : nullptr;
        if (prefix) {
            std::snprintf(buf, sizeof buf, "%sF%d", prefix, n);
            return buf;
        }
    }
    if (key > 0x20 && key < 0x7F)
        return std::string(1, static_cast<char>(key));
    std::snprintf(buf, sizeof buf, "0x%x", key);
    return buf;
}

}  // namespace kit
