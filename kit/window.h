// Windows: a rectangle of cells with an optional border (part of its size), a
// title in the top border and a shadow.  Coordinates of the calls below are
// inside the border (0,0 = first interior cell) unless said otherwise.
#pragma once
#include <cstdarg>
#include "kit/backend.h"
#include "kit/screen.h"

namespace kit {

struct Window;
struct MemFile;

struct WindowDesc {
    int row = 0, col = 0;       // top left corner on the screen (border included)
    int height = 1, width = 1;  // border included
    int attr = -1;              // attribute number; -1 = ROLE_WINDOW
    Border border = Border::None;
    const char* title = nullptr;  // shown centred in the top border
    bool shadow = false;
};

Window* window_new(const WindowDesc& info);
Window* window_new(int row, int col, int height, int width, int attr = -1,
                   Border border = Border::None, const char* title = nullptr, bool shadow = false);
void window_free(Window* w);  // hides it first; nullptr is fine

void window_show(Window* w);  // shows it on top of the others (also when shown)
void window_hide(Window* w);
bool window_is_shown(const Window* w);

void window_set_title(Window* w, const char* title);
void window_set_attr(Window* w, int attr);  // for text written from now on, and the border
int window_attr(const Window* w);

int window_row(const Window* w);  // screen position and size, border included
int window_col(const Window* w);
int window_height(const Window* w);
int window_width(const Window* w);
int window_rows(const Window* w);  // interior
int window_cols(const Window* w);
// Screen coordinates of interior cell (r, c).
int window_screen_row(const Window* w, int r);
int window_screen_col(const Window* w, int c);

// Clears the interior with blanks in the window's attribute; text cursor to 0,0.
void window_clear(Window* w);
// Teletype output at the text cursor: '\n' goes to the start of the next row,
// the last row scrolls up, long lines wrap (a one-row window cuts them
// instead, and its '\n' starts the row again from column 0, cleared).
void window_print(Window* w, const char* text);
void window_printf(Window* w, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void window_vprintf(Window* w, const char* fmt, va_list ap);
// Text at (r, c) without moving the text cursor, cut at the window's edge.
// len -1 = up to the NUL.  attr -1 = the window's attribute.
void window_print_at(Window* w, int r, int c, const char* text, int attr = -1, int len = -1);
// n cells from (r, c) set to byte ch / to attribute number attr.
void window_fill(Window* w, int r, int c, int n, unsigned char ch, int attr = -1);
void window_set_cell_attr(Window* w, int r, int c, int n, int attr);
// Raw access to interior cells (attr is the PC attribute byte).
Cell window_cell(const Window* w, int r, int c);
void window_put_cell(Window* w, int r, int c, Cell cell);

void window_set_text_cursor(Window* w, int r, int c);
void window_text_cursor(const Window* w, int* r, int* c);
// Puts the hardware cursor on interior cell (r, c).
void window_place_cursor(Window* w, int r, int c);

// Browse a memory file in the window: the rows of its current view from
// (top_row, left_col).  Up/Down/PgUp/PgDn/Home/End scroll the rows,
// Left/Right sideways; any other key ends it and is returned (F10 = next page
// for the viewers, Esc/Enter leave).  The window is shown while browsing.
void window_attach_memfile(Window* w, MemFile* mf, int top_row = 0, int left_col = 0);
int window_browse(Window* w);

// ---- Error window: the last screen row, full width, on top of everything.
void error_open();  // opens it (cleared) unless it is shown
bool error_is_shown();
void error_print(const char* text);  // teletype into the open window (opens it)
void error_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void error_hide();
// Shows text (beep first when asked).  wait: waits for a key, hides, returns
// the key.  Otherwise returns 0 and the window stays until someone hides it
// (the form processor on the next move, the menu on the next key).
int error_show(const char* text, bool beep = false, bool wait = true);
// Shows text for hundredths of a second, then hides it (no key wait).
void error_timed(const char* text, int hundredths);
// The text shown (CP437, trailing blanks cut); "" when hidden.
const char* error_text();

// ---- Message line: by default the second-last row, full width.
void message_place(int row, int col, int height, int width);
void message_open();
bool message_is_shown();
void message_print(const char* text);
void message_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void message_hide();
int message_show(const char* text, bool wait = true);  // as error_show, no beep
void message_timed(const char* text, int hundredths);
const char* message_text();

}  // namespace kit
