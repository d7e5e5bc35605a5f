/*
 * Writes text and attributes into each window's own cell array and leaves putting them on the
 * screen to the compositor. Stream printing goes through detail::teletype, which moves a text
 * cursor, wraps and scrolls; the positioned calls write cells directly and leave that cursor
 * alone. Both mark the screen touched, so the result appears at the next refresh, not at once.
 * Showing and hiding change the shown flag and the layer lists together. The error and message
 * calls are thin wrappers that apply the same functions to the two windows made by screen_open.
 */
#include "kit/window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/config.h"
#include "kit/core_internal.h"
#include "kit/kit.h"
#include "kit/memfile.h"

namespace kit {
namespace {

// Uses the window's attribute at the time of the call, so after window_set_attr new blanks differ
// from cells written earlier.
Cell blank(const Window* w)
{
    return Cell{' ', attr_byte(w->attr)};
}

void scroll_up(Window* w)
{
    if (w->in_rows <= 1) {
        std::fill(w->cells.begin(), w->cells.end(), blank(w));
        return;
    }
    // Moves every row but the first one row up, then blanks the last. With 3 rows of 10 cells,
    // cells 10 to 29 go to 0 to 19 and cells 20 to 29 become blank.
    std::move(w->cells.begin() + w->in_cols, w->cells.end(), w->cells.begin());
    std::fill(w->cells.end() - w->in_cols, w->cells.end(), blank(w));
}

void newline(Window* w)
{
    w->cur_c = 0;
    if (w->in_rows <= 1) {
        // A one-row window starts its row again.
        std::fill(w->cells.begin(), w->cells.end(), blank(w));
        w->cur_r = 0;
        return;
    }
    if (++w->cur_r >= w->in_rows) {
        scroll_up(w);
        w->cur_r = w->in_rows - 1;
    }
}

std::string vformat(const char* fmt, va_list ap)
{
    va_list ap2;
    // The first vsnprintf uses up ap, so a second pass over the arguments needs its own copy,
    // taken beforehand.
    va_copy(ap2, ap);
    char buf[512];
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    std::string out;
    if (n < 0) {
        va_end(ap2);
        return out;
    }
    // n does not count the closing NUL: 511 characters still fit in buf, while 512 need the second
    // pass. That pass gets n + 1 bytes for the NUL, which the last resize drops again.
    if (static_cast<std::size_t>(n) < sizeof buf) {
        out.assign(buf, n);
    } else {
        out.resize(n + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap2);
        out.resize(n);
    }
    va_end(ap2);
    return out;
}

// Row text of a one-row window without trailing blanks.
const char* line_text(Window* w, std::string& keep)
{
    // The result points into keep, so it holds until the caller's buffer is filled again.
    keep.clear();
    if (!w || !w->shown)
        return "";
    for (const Cell& c : w->cells)
        keep.push_back(static_cast<char>(c.ch));
    while (!keep.empty() && keep.back() == ' ')
        keep.pop_back();
    return keep.c_str();
}

// The error and message windows behave alike: opened blank on first print,
// shown with one text, optionally waiting for a key before hiding.
void open_blank(Window* w)
{
    // A window already shown is left alone, so repeated prints add to its text instead of
    // replacing it.
    if (!w || w->shown)
        return;
    window_clear(w);
    window_show(w);
}

// Clears first so that no earlier text remains. With wait the window is hidden after the key;
// without it the window stays shown and 0 is returned. A null text shows a blank window.
int show_text(Window* w, const char* text, bool do_beep, bool wait)
{
    if (!w)
        return 0;
    window_clear(w);
    window_show(w);
    window_print(w, text);
    if (do_beep)
        beep();
    if (!wait)
        return 0;
    int k = wait_key();
    window_hide(w);
    return k;
}

}  // namespace

namespace detail {

void teletype(Window* w, const char* text, std::size_t len)
{
    screen_touch();
    for (std::size_t i = 0; i < len; ++i) {
        auto ch = static_cast<unsigned char>(text[i]);
        if (ch == '\n') {
            newline(w);
            continue;
        }
        if (ch == '\r') {
            w->cur_c = 0;
            continue;
        }
        // The wrap waits for the next character. Ten characters in a 10-column window leave cur_c
        // at 10 without scrolling, and a '\n' right after them moves down one row, not two.
        if (w->cur_c >= w->in_cols) {
            // Skips single characters instead of ending the loop, so a later '\n' or '\r' in the
            // same text still takes effect.
            if (w->in_rows <= 1)
                continue;  // a one-row window cuts
            newline(w);
        }
        w->cells[w->cur_r * w->in_cols + w->cur_c] = Cell{ch, attr_byte(w->attr)};
        ++w->cur_c;
    }
}

// Rewrites the whole interior from the file, replacing anything printed there. Rows outside the
// file and columns past a row's end become blanks: with mf_left 5, a 12-character row fills
// columns 0 to 6 of a 10-column window.
void window_draw_memfile(Window* w)
{
    if (!w->mf)
        return;
    screen_touch();
    unsigned char a = attr_byte(w->attr);
    for (int r = 0; r < w->in_rows; ++r) {
        const char* text = nullptr;
        int mr = w->mf_top + r;
        if (mr >= 0 && mr < mf_rows(w->mf))
            text = mf_row(w->mf, mr);
        int len = text ? static_cast<int>(std::strlen(text)) : 0;
        for (int c = 0; c < w->in_cols; ++c) {
            int tc = w->mf_left + c;
            unsigned char ch = (text && tc < len) ? static_cast<unsigned char>(text[tc]) : ' ';
            w->cells[r * w->in_cols + c] = Cell{ch, a};
        }
    }
}

}  // namespace detail

Window* window_new(const WindowDesc& info)
{
    if (info.height < 1 || info.width < 1) {
        set_error(KE_DEFINITION);
        return nullptr;
    }
    auto* w = new (std::nothrow) Window;
    if (!w) {
        set_error(KE_MEMORY);
        return nullptr;
    }
    w->row = info.row;
    w->col = info.col;
    w->height = info.height;
    w->width = info.width;
    // The default role is resolved here, once; the window then keeps that attribute number.
    w->attr = info.attr < 0 ? role_attr(ROLE_WINDOW) : info.attr;
    w->border = info.border;
    // A border takes two rows and two columns, so below 3 x 3 no interior cell would be left.
    // Dropping it keeps in_rows and in_cols at 1 or more, which the cursor and scrolling code
    // relies on.
    if (w->border != Border::None && (w->height < 3 || w->width < 3))
        w->border = Border::None;
    w->title = info.title ? info.title : "";
    w->shadow = info.shadow;
    int off = w->border == Border::None ? 0 : 2;
    w->in_rows = w->height - off;
    w->in_cols = w->width - off;
    w->cells.assign(static_cast<std::size_t>(w->in_rows) * w->in_cols, blank(w));
    // Registers the window as live but does not show it; window_show does that.
    detail::window_created(w);
    reset_error();
    return w;
}

Window* window_new(int row, int col, int height, int width, int attr, Border border,
                   const char* title, bool shadow)
{
    return window_new(WindowDesc{.row = row,
                                 .col = col,
                                 .height = height,
                                 .width = width,
                                 .attr = attr,
                                 .border = border,
                                 .title = title,
                                 .shadow = shadow});
}

void window_free(Window* w)
{
    if (!w)
        return;
    // Must come before the delete, so that the screen lists let go of the pointer first.
    detail::window_destroyed(w);
    delete w;
}

void window_show(Window* w)
{
    if (!w)
        return;
    w->shown = true;
    // Called for a shown window too, which is how showing it again brings it to the top.
    detail::window_raise(w);
}

void window_hide(Window* w)
{
    // The console is the background that compose draws outside the layer lists, so it cannot be
    // hidden here.
    if (!w || w == detail::console_window())
        return;
    w->shown = false;
    detail::window_lower_out(w);
}

bool window_is_shown(const Window* w)
{
    return w && w->shown;
}

void window_set_title(Window* w, const char* title)
{
    if (w)
        w->title = title ? title : "";
    detail::screen_touch();
}
void window_set_attr(Window* w, int attr)
{
    // Existing cells keep their attribute bytes, but the border is drawn from w->attr in each
    // frame and so changes at the next refresh.
    if (w)
        w->attr = attr;
    detail::screen_touch();
}
int window_attr(const Window* w)
{
    return w ? w->attr : 0;
}

int window_row(const Window* w)
{
    return w ? w->row : 0;
}
int window_col(const Window* w)
{
    return w ? w->col : 0;
}
int window_height(const Window* w)
{
    return w ? w->height : 0;
}
int window_width(const Window* w)
{
    return w ? w->width : 0;
}
int window_rows(const Window* w)
{
    return w ? w->in_rows : 0;
}
int window_cols(const Window* w)
{
    return w ? w->in_cols : 0;
}
// A border shifts the interior by one: interior row 0 of a bordered window at row 5 is screen row
// 6. For a null window r comes back unchanged, as if it were a screen row.
int window_screen_row(const Window* w, int r)
{
    return w ? w->row + (w->border == Border::None ? 0 : 1) + r : r;
}
int window_screen_col(const Window* w, int c)
{
    return w ? w->col + (w->border == Border::None ? 0 : 1) + c : c;
}

void window_clear(Window* w)
{
    if (!w)
        return;
    std::fill(w->cells.begin(), w->cells.end(), blank(w));
    w->cur_r = w->cur_c = 0;
    detail::screen_touch();
}

void window_print(Window* w, const char* text)
{
    if (w && text)
        detail::teletype(w, text, std::strlen(text));
}

void window_vprintf(Window* w, const char* fmt, va_list ap)
{
    if (!w)
        return;
    // Printed by length after formatting, so the text goes through the same wrapping and scrolling
    // as window_print.
    std::string s = vformat(fmt, ap);
    detail::teletype(w, s.data(), s.size());
}

void window_printf(Window* w, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    window_vprintf(w, fmt, ap);
    va_end(ap);
}

// Control characters have no effect here: a '\n' is stored as a cell like any other byte. A
// negative c cuts the text on the left, so "Hello" at column -2 shows "llo" from column 0.
void window_print_at(Window* w, int r, int c, const char* text, int attr, int len)
{
    if (!w || !text || r < 0 || r >= w->in_rows)
        return;
    detail::screen_touch();
    unsigned char a = attr_byte(attr < 0 ? w->attr : attr);
    int n = len < 0 ? static_cast<int>(std::strlen(text)) : len;
    for (int i = 0; i < n; ++i) {
        int cc = c + i;
        if (cc >= w->in_cols)
            break;
        if (cc < 0)
            continue;
        unsigned char ch = static_cast<unsigned char>(text[i]);
        // The inner loop carries on with the same i, so the text is not read past its NUL. "AB" at
        // column 3 with len 5 puts A and B in columns 3 and 4 and blanks in 5 to 7.
        if (len >= 0 && ch == 0) {
            // A fixed length past the text's end pads with blanks.
            for (; i < n && c + i < w->in_cols; ++i) {
                if (c + i >= 0)
                    w->cells[r * w->in_cols + c + i] = Cell{' ', a};
            }
            break;
        }
        w->cells[r * w->in_cols + cc] = Cell{ch, a};
    }
}

void window_fill(Window* w, int r, int c, int n, unsigned char ch, int attr)
{
    if (!w || r < 0 || r >= w->in_rows)
        return;
    detail::screen_touch();
    unsigned char a = attr_byte(attr < 0 ? w->attr : attr);
    // The end is counted from the c passed in, not from the clipped start: c = -2 with n = 5
    // writes columns 0 to 2.
    for (int i = std::max(0, c); i < c + n && i < w->in_cols; ++i)
        w->cells[r * w->in_cols + i] = {ch, a};
}

void window_set_cell_attr(Window* w, int r, int c, int n, int attr)
{
    if (!w || r < 0 || r >= w->in_rows)
        return;
    detail::screen_touch();
    // A negative attr does not mean the window's own attribute here, as it does in window_fill;
    // attr_byte turns it into entry 0.
    unsigned char a = attr_byte(attr);
    for (int i = std::max(0, c); i < c + n && i < w->in_cols; ++i)
        w->cells[r * w->in_cols + i].attr = a;
}

Cell window_cell(const Window* w, int r, int c)
{
    // Reading outside the interior gives a default Cell, and window_put_cell ignores such
    // positions.
    if (!w || r < 0 || r >= w->in_rows || c < 0 || c >= w->in_cols)
        return {};
    return w->cells[r * w->in_cols + c];
}

void window_put_cell(Window* w, int r, int c, Cell cell)
{
    if (!w || r < 0 || r >= w->in_rows || c < 0 || c >= w->in_cols)
        return;
    w->cells[r * w->in_cols + c] = cell;
    detail::screen_touch();
}

void window_set_text_cursor(Window* w, int r, int c)
{
    if (!w)
        return;
    w->cur_r = std::clamp(r, 0, w->in_rows - 1);
    // The column may equal in_cols, one past the last, which is the state teletype leaves after
    // filling a row; the next character then wraps, or is cut in a one-row window.
    w->cur_c = std::clamp(c, 0, w->in_cols);
}

void window_text_cursor(const Window* w, int* r, int* c)
{
    if (r)
        *r = w ? w->cur_r : 0;
    if (c)
        *c = w ? w->cur_c : 0;
}

void window_place_cursor(Window* w, int r, int c)
{
    cursor_at(window_screen_row(w, r), window_screen_col(w, c));
}

void window_attach_memfile(Window* w, MemFile* mf, int top_row, int left_col)
{
    if (!w)
        return;
    // Only the pointer is kept and the file is read again at each redraw, so it must stay alive
    // while attached. Passing null detaches it and leaves the drawn cells as they are.
    w->mf = mf;
    w->mf_top = std::max(0, top_row);
    w->mf_left = std::max(0, left_col);
    detail::window_draw_memfile(w);
}

int window_browse(Window* w)
{
    // A null window reports the leave key, so a caller's key loop can end normally.
    if (!w)
        return K_ESC;
    window_show(w);
    for (;;) {
        detail::window_draw_memfile(w);
        int total = w->mf ? mf_rows(w->mf) : 0;
        int width = w->mf ? mf_width(w->mf) : 0;
        // The last top row that still fills the window: 100 rows in 20 give 80, so PgDn from 70
        // stops at 80. A file shorter than the window gives 0 and does not scroll.
        int max_top = std::max(0, total - w->in_rows);
        int max_left = std::max(0, width - w->in_cols);
        int k = wait_key();
        switch (k) {
        case K_UP: w->mf_top = std::max(0, w->mf_top - 1); break;
        case K_DOWN: w->mf_top = std::min(max_top, w->mf_top + 1); break;
        case K_PGUP: w->mf_top = std::max(0, w->mf_top - w->in_rows); break;
        case K_PGDN: w->mf_top = std::min(max_top, w->mf_top + w->in_rows); break;
        case K_HOME:
            w->mf_top = 0;
            w->mf_left = 0;
            break;
        case K_END: w->mf_top = max_top; break;
        case K_LEFT: w->mf_left = std::max(0, w->mf_left - 1); break;
        case K_RIGHT: w->mf_left = std::min(max_left, w->mf_left + 1); break;
        // The window stays shown and keeps its view position, so browsing it again goes on from
        // the same place.
        default: return k;
        }
    }
}

// ---- Error window

void error_open()
{
    open_blank(detail::error_window());
}
bool error_is_shown()
{
    return window_is_shown(detail::error_window());
}
void error_print(const char* text)
{
    // Opens the window only if it is hidden, so several prints run on in one row, and text past
    // its width is cut.
    error_open();
    window_print(detail::error_window(), text);
}
void error_printf(const char* fmt, ...)
{
    error_open();
    va_list ap;
    va_start(ap, fmt);
    window_vprintf(detail::error_window(), fmt, ap);
    va_end(ap);
}
void error_hide()
{
    window_hide(detail::error_window());
}

int error_show(const char* text, bool do_beep, bool wait)
{
    return show_text(detail::error_window(), text, do_beep, wait);
}

void error_timed(const char* text, int hundredths)
{
    // Shown without a key wait; the caller is held for the length of the delay, and then the
    // window is hidden.
    error_show(text, false, false);
    delay(hundredths);
    error_hide();
}

const char* error_text()
{
    // One buffer for all calls, so a result lasts until the next error_text. message_text has its
    // own buffer, and the two results can be used side by side.
    static std::string keep;
    return line_text(detail::error_window(), keep);
}

// ---- Message line

void message_place(int row, int col, int height, int width)
{
    Window* w = detail::message_window();
    if (!w || height < 1 || width < 1)
        return;
    bool shown = w->shown;
    w->row = row;
    w->col = col;
    // The message window has no border, so its interior is its full size and both pairs of fields
    // must change together.
    w->height = w->in_rows = height;
    w->width = w->in_cols = width;
    // New dimensions need a new cell array, so any text shown is lost. The text cursor goes back
    // to 0,0 because its old position may lie outside the new size.
    w->cells.assign(static_cast<std::size_t>(height) * width, blank(w));
    w->cur_r = w->cur_c = 0;
    detail::screen_touch();
    if (shown)
        window_show(w);
}

void message_open()
{
    open_blank(detail::message_window());
}
bool message_is_shown()
{
    return window_is_shown(detail::message_window());
}
void message_print(const char* text)
{
    message_open();
    window_print(detail::message_window(), text);
}
void message_printf(const char* fmt, ...)
{
    message_open();
    va_list ap;
    va_start(ap, fmt);
    window_vprintf(detail::message_window(), fmt, ap);
    va_end(ap);
}
void message_hide()
{
    window_hide(detail::message_window());
}

int message_show(const char* text, bool wait)
{
    return show_text(detail::message_window(), text, false, wait);
}

void message_timed(const char* text, int hundredths)
{
    message_show(text, false);
    delay(hundredths);
    message_hide();
}

const char* message_text()
{
    static std::string keep;
    Window* w = detail::message_window();
    if (!w || !w->shown)
        return "";
    keep.clear();
    // message_place can give this window several rows, so each is trimmed and joined with '\n'.
    // Empty rows in between are kept and those at the end dropped: "Save?", "", "Y/N", "" gives
    // "Save?", an empty line and "Y/N".
    for (int r = 0; r < w->in_rows; ++r) {
        std::string line;
        for (int c = 0; c < w->in_cols; ++c)
            line.push_back(static_cast<char>(w->cells[r * w->in_cols + c].ch));
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (r)
            keep.push_back('\n');
        keep += line;
    }
    while (!keep.empty() && keep.back() == '\n')
        keep.pop_back();
    return keep.c_str();
}

}  // namespace kit
