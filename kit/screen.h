// The logical screen (25 x 80 cells): the console at the bottom, the shown
// windows in stacking order above it, the status row, then the error window
// and the message line on top.
#pragma once
#include "kit/backend.h"

namespace kit {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

enum class Border : unsigned char { None, Single, Double };

// CP437 box bytes.
namespace box {
constexpr unsigned char S_V = 0xB3, S_H = 0xC4, S_TL = 0xDA, S_TR = 0xBF, S_BL = 0xC0, S_BR = 0xD9;
constexpr unsigned char D_V = 0xBA, D_H = 0xCD, D_TL = 0xC9, D_TR = 0xBB, D_BL = 0xC8, D_BR = 0xBC;
}  // namespace box

int screen_rows();
int screen_cols();

// PC attribute byte of an attribute number through the configured table:
// the monochrome column in video modes 0, 2 and 7, else the colour column.
unsigned char attr_byte(int attr_number);
// Attribute number of a role (config.h).
int role_attr(int role);
// Attribute byte the shadow gives the cells it covers.
unsigned char shadow_attr();

// Composes the screen and sends what changed to the backend.  The kit calls it
// before every key wait and delay; call it directly only to show progress.
void screen_refresh();
// The composed cell (after a refresh or not: composes when needed).
Cell screen_cell(int row, int col);

// Clears the console window (the background) and starts a new transcript part.
void clear_screen();

// Status row (the last screen row): the description of the current menu item,
// status texts of forms and fields.  Empty text shows nothing.
void status_set(const char* text);
const char* status_text();
void status_show(bool shown);
bool status_is_shown();
int status_row();

// Hardware cursor, in screen coordinates.
void cursor_at(int row, int col);
void cursor_get(int* row, int* col);
void cursor_show(bool visible);
bool cursor_visible();

}  // namespace kit
