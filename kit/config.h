// The kit's configuration: its texts, attribute table and a few settings.  The
// common library fills it from its configuration callback and views_init; the
// defaults are neutral (English texts, plain colours) for tests.
#pragma once
#include <string>

namespace kit {

constexpr int GENERAL_TEXT_COUNT = 16;
constexpr int VALIDATION_TEXT_COUNT = 23;
constexpr int ATTR_COUNT = 50;
constexpr int TYPE_COUNT = 11;

// General texts by number (2 no help, 5/6 help hints, 7/8 verify questions,
// 9 choice-list hint, 10-12 general help sections, 13 a terminal too small
// at start (a format of the columns and rows needed and those there are), 14
// no screen (followed by the terminal type), 15 a terminal made too small
// while the program runs (the same format)).
enum GeneralText {
    TXT_EMPTY = 0,
    TXT_NO_MEMORY = 1,
    TXT_NO_HELP = 2,
    TXT_AM = 3,
    TXT_PM = 4,
    TXT_HELP_LEAVE = 5,
    TXT_HELP_SCROLL = 6,
    TXT_VERIFY_EXIT = 7,
    TXT_VERIFY_QUIT = 8,
    TXT_CHOICE_HINT = 9,
    TXT_DATA_HELP = 10,
    TXT_SCROLL_HELP = 11,
    TXT_MENU_HELP = 12,
    TXT_TOO_SMALL = 13,
    TXT_NO_SCREEN = 14,
    TXT_SHRUNK = 15
};

// What each window part is drawn with: an attribute number of the table.
enum Role {
    ROLE_WINDOW = 0,       // default text of windows created with attribute -1
    ROLE_HIGHLIGHT,        // current menu item, active button, list cursor
    ROLE_MARK,             // selection letter of menu items
    ROLE_STATUS,           // status row (descriptions, status texts)
    ROLE_ERROR,            // error window
    ROLE_MESSAGE,          // message line
    ROLE_CONSOLE,          // console (bottom layer)
    ROLE_FIELD,            // input field
    ROLE_FIELD_ACTIVE,     // input field with the cursor
    ROLE_FIELD_PROTECTED,  // protected or display field
    ROLE_BUTTON,           // button
    ROLE_HELP,             // help window
    ROLE_POPUP,            // choice pop-up
    ROLE_COUNT
};

struct AttrPair {
    unsigned char mono;
    unsigned char colour;
};

struct Config {
    const char* general_texts[GENERAL_TEXT_COUNT];
    const char* validation_texts[VALIDATION_TEXT_COUNT];
    AttrPair attrs[ATTR_COUNT];
    int role_attr[ROLE_COUNT];  // attribute numbers per role
    unsigned char type_alignment
        [TYPE_COUNT];  // Char Text Short UShort Long ULong Float Double DateNum YesNo TimeNum
    int tab_width;     // tabs of files read into memory files
    char mf_chars[6];  // keyword mark, separator, yes, no, cancel: "*,kec"
};

// The configuration in force.  kit::start() resets it to the defaults and then
// runs the configuration callback, which may change any of it.
Config& config();
void reset_config();

const char* general_text(int n);     // "" for a number out of range
// General text 13 or 15 with the columns and rows needed and those there are.
std::string size_text(int n, int need_cols, int need_rows, int cols, int rows);
const char* validation_text(int n);  // text 0 for a number out of range

}  // namespace kit
