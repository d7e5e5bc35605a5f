/*
 * Keeps the one configuration that the whole program shares and hands out its texts by number. The
 * tables here are the defaults; they are copied into the shared object on its first use and again
 * on each reset. The text functions read that object at every call, so a text changed through
 * config() takes effect at once.
 */
#include "kit/config.h"

#include <cstdio>
#include <cstring>

namespace kit {
namespace {

// The position is the text's number, so a new entry in the middle renumbers those after it. Texts
// 13 and 15 take four integers, which size_text supplies.
constexpr const char* kGeneral[GENERAL_TEXT_COUNT] = {
    "",
    "Not enough memory to run the program\n",
    "No help available",
    "am",
    "pm",
    "Press <ENTER> or <ESC> to leave the help",
    "Use the cursor keys to scroll the help text",
    "Do you want to end and SAVE the data [y/n] ?",
    "Do you want to QUIT without saving the data [y/n] ?",
    "Cursor keys scroll, <ENTER> selects, <ESC> cancels",
    "*DATA HELP",
    "*SCROLL HELP",
    "*MENU HELP",
    "The terminal is too small: the program needs at least %d x %d characters, now %d x %d.\n",
    "Cannot open the screen (TERM=",
    "The terminal is too small: the program needs at least %d x %d characters, now %d x %d. "
    "Enlarge the terminal window; the program goes on when the size is enough. Keys are not "
    "taken meanwhile.",
};

// Entry 0 doubles as the answer for an unknown number; see validation_text.
constexpr const char* kValidation[VALIDATION_TEXT_COUNT] = {
    "Error code not found",
    "The answer must be ",
    "Invalid date -- enter the date as ",
    "Invalid time -- enter the time as ",
    "Only one exponent sign (E) allowed",
    "Only one decimal point allowed",
    "Only one sign allowed",
    "The value must fill the whole field",
    "The value must not contain blanks",
    "No choice list",
    "The value must not have decimals",
    "The value must not be an exponent number",
    "The value is too large -- cannot handle it",
    "The value is too large or too small",
    "No decimal point in an exponent number",
    "Protected field -- no changes allowed",
    "The field needs a value",
    "The sign must come first",
    "The value cannot be stored. Remove decimals.",
    "The value cannot be stored. Remove digits.",
    "Not found",
    "At least one character is needed",
    "Already exists",
};

// A plain scheme: windows white on blue, highlights reversed, errors on red
// (mono, colour); the numbers after these are plain white on black.
constexpr AttrPair kAttrs[] = {
    {0x07, 0x07}, {0x07, 0x17}, {0x70, 0x70}, {0x0F, 0x1E}, {0x70, 0x30},
    {0x70, 0x4F}, {0x0F, 0x0F}, {0x07, 0x70}, {0x70, 0x2F}, {0x0F, 0x1F},
};

// Attribute numbers of the roles, in the order of Role.
constexpr int kRoleAttr[ROLE_COUNT] = {
    1,  // window
    2,  // highlight
    3,  // mark
    7,  // status
    5,  // error
    4,  // message
    0,  // console
    7,  // field
    8,  // field with the cursor
    1,  // protected field
    7,  // button
    9,  // help
    1,  // choice pop-up
};

// All attributes first become plain white on black, then kAttrs overwrites the leading ones; the
// reverse order would wipe out the scheme. Each memcpy takes its size from the source table, so
// the source must not be larger than its target.
Config make_default()
{
    Config c{};
    std::memcpy(c.general_texts, kGeneral, sizeof kGeneral);
    std::memcpy(c.validation_texts, kValidation, sizeof kValidation);
    for (auto& a : c.attrs)
        a = {0x07, 0x07};
    std::memcpy(c.attrs, kAttrs, sizeof kAttrs);
    std::memcpy(c.role_attr, kRoleAttr, sizeof kRoleAttr);
    const unsigned char align[TYPE_COUNT] = {1, 1, 2, 2, 4, 4, 4, 8, 4, 1, 4};
    std::memcpy(c.type_alignment, align, sizeof align);
    c.tab_width = 8;
    // Six bytes: the five characters and the closing NUL.
    std::memcpy(c.mf_chars, "*,ync", 6);
    return c;
}

Config& storage()
{
    static Config c = make_default();
    return c;
}

}  // namespace

Config& config()
{
    return storage();
}
// Assigns into the existing object, so references from config() stay valid but show the defaults
// again.
void reset_config()
{
    storage() = make_default();
}

// Gives "" for a number out of range or an unset text, so the result is never null.
const char* general_text(int n)
{
    if (n < 0 || n >= GENERAL_TEXT_COUNT || !config().general_texts[n])
        return "";
    return config().general_texts[n];
}

// Columns come before rows in both pairs: size_text(13, 80, 25, 60, 20) says "at least 80 x 25
// characters, now 60 x 20". A result over 319 characters is cut.
std::string size_text(int n, int need_cols, int need_rows, int cols, int rows)
{
    char text[320];
    // The text is the kit's own configuration, never outside input.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, general_text(n), need_cols, need_rows, cols, rows);
#pragma GCC diagnostic pop
    return text;
}

const char* validation_text(int n)
{
    // An unknown number or unset text falls back to entry 0, and to "" if that is unset too.
    if (n < 0 || n >= VALIDATION_TEXT_COUNT || !config().validation_texts[n]) {
        return config().validation_texts[0] ? config().validation_texts[0] : "";
    }
    return config().validation_texts[n];
}

}  // namespace kit
