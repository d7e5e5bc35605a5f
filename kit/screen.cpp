/*
 * Builds every frame from one shared screen state, painting back to front: the console, the
 * ordinary windows, the status row, then the top-layer windows. The setters only store values and
 * mark the state touched; a frame reaches the backend when screen_refresh composes and sends it,
 * which needs screen_open to have run. Windows enter the list of live windows on creation and
 * leave it on destruction, while showing and hiding them edits the two layer lists that decide the
 * drawing order.
 */
#include "kit/screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kit/config.h"
#include "kit/core_internal.h"
#include "kit/kit.h"
#include "kit/window.h"

namespace kit {
namespace {

struct ScreenState {
    bool open = false;
    int rows = SCREEN_ROWS, cols = SCREEN_COLS;
    std::vector<Window*> all;    // every live window
    std::vector<Window*> stack;  // shown ordinary windows, bottom first
    std::vector<Window*> top;    // shown top-layer windows, bottom first
    Window* console = nullptr;
    Window* error = nullptr;
    Window* message = nullptr;
    std::string status;
    bool status_shown = true;
    int cur_r = 0, cur_c = 0;
    bool cur_visible = true;
    // Row by row, rows * cols cells, so cell (r, c) is at r * cols + c.
    std::vector<Cell> composed;
    bool touched = true;  // since the last refresh
    std::string transcript;
    // Offset in transcript where the current part starts; clear_screen moves it to the end and
    // keeps the older text.
    std::size_t transcript_mark = 0;
};

ScreenState& S()
{
    static ScreenState s;
    return s;
}

// Paints shadow, border, title and interior in that order. Windows may hang over any screen edge:
// single cells are tested by inside(), and the interior is clipped by ranges.
void draw_window(const Window* w, std::vector<Cell>& out)
{
    auto& s = S();
    auto inside = [&](int r, int c) { return r >= 0 && r < s.rows && c >= 0 && c < s.cols; };
    auto put = [&](int r, int c, Cell cell) {
        if (inside(r, c))
            out[r * s.cols + c] = cell;
    };
    if (w->shadow) {
        // The shadow replaces only attributes, so the characters below stay readable. A 3 x 20
        // window at row 5, column 10 shades columns 30 and 31 in rows 6 to 8, and columns 12 to 29
        // in row 8.
        unsigned char sa = shadow_attr();
        auto shade = [&](int r, int c) {
            if (inside(r, c))
                out[r * s.cols + c].attr = sa;
        };
        for (int r = w->row + 1; r <= w->row + w->height; ++r) {
            shade(r, w->col + w->width);
            shade(r, w->col + w->width + 1);
        }
        for (int c = w->col + 2; c < w->col + w->width; ++c)
            shade(w->row + w->height, c);
    }
    int off = w->border == Border::None ? 0 : 1;
    if (off) {
        unsigned char a = attr_byte(w->attr);
        bool dbl = w->border == Border::Double;
        unsigned char h = dbl ? box::D_H : box::S_H, v = dbl ? box::D_V : box::S_V;
        int r0 = w->row, r1 = w->row + w->height - 1, c0 = w->col, c1 = w->col + w->width - 1;
        for (int c = c0 + 1; c < c1; ++c) {
            put(r0, c, {h, a});
            put(r1, c, {h, a});
        }
        for (int r = r0 + 1; r < r1; ++r) {
            put(r, c0, {v, a});
            put(r, c1, {v, a});
        }
        put(r0, c0, {dbl ? box::D_TL : box::S_TL, a});
        put(r0, c1, {dbl ? box::D_TR : box::S_TR, a});
        put(r1, c0, {dbl ? box::D_BL : box::S_BL, a});
        put(r1, c1, {dbl ? box::D_BR : box::S_BR, a});
        if (!w->title.empty() && w->width > 2) {
            // The title keeps off both corners and is cut to the room between them. With width 20
            // and a 5-character title, room is 18 and the text starts 7 columns right of the left
            // corner.
            int room = w->width - 2;
            int len = std::min<int>(room, static_cast<int>(w->title.size()));
            int start = c0 + 1 + (room - len) / 2;
            for (int i = 0; i < len; ++i)
                put(r0, start + i, {static_cast<unsigned char>(w->title[i]), a});
        }
    }
    // Interior row by row, clipped to the screen once.
    int top = w->row + off, left = w->col + off;
    // Range of interior columns that fall on the screen. With left = -3 and 10 interior columns,
    // columns 3 to 9 land on screen columns 0 to 6.
    int c_from = std::max(0, -left), c_to = std::min(w->in_cols, s.cols - left);
    if (c_from >= c_to)
        return;
    // A negative left wraps in the unsigned index below, but adding c_from, which is at least
    // -left, brings the sum back into the row.
    for (int r = std::max(0, -top); r < w->in_rows && top + r < s.rows; ++r) {
        const Cell* src = &w->cells[static_cast<std::size_t>(r) * w->in_cols];
        std::copy(src + c_from, src + c_to,
                  &out[static_cast<std::size_t>(top + r) * s.cols + left + c_from]);
    }
}

void compose()
{
    auto& s = S();
    // A console of exactly the screen's size can be copied whole. Otherwise the frame starts as
    // blanks, so cells outside the console hold nothing from the previous frame.
    if (s.console && s.console->in_rows == s.rows && s.console->in_cols == s.cols) {
        s.composed = s.console->cells;
    } else {
        s.composed.assign(static_cast<std::size_t>(s.rows) * s.cols, Cell{' ', 0x07});
        if (s.console)
            draw_window(s.console, s.composed);
    }
    for (Window* w : s.stack)
        draw_window(w, s.composed);
    // Drawn after the ordinary windows, so they cannot cover it, and before the top layer, so the
    // error window can lie over the same row.
    if (s.status_shown && !s.status.empty()) {
        int r = s.rows - 1;
        unsigned char a = attr_byte(role_attr(ROLE_STATUS));
        for (int c = 0; c < s.cols; ++c) {
            unsigned char ch = c < static_cast<int>(s.status.size()) ? s.status[c] : ' ';
            s.composed[r * s.cols + c] = {ch, a};
        }
    }
    for (Window* w : s.top)
        draw_window(w, s.composed);
}

// Monochrome video modes (as the BIOS numbers them).
bool mono_mode()
{
    int mode = video_mode();
    return mode == 0 || mode == 2 || mode == 7;
}

}  // namespace

int screen_rows()
{
    return S().rows;
}
int screen_cols()
{
    return S().cols;
}

unsigned char attr_byte(int n)
{
    // An unknown number falls back to entry 0, which keeps the table lookup in range.
    if (n < 0 || n >= ATTR_COUNT)
        n = 0;
    const AttrPair& p = config().attrs[n];
    return mono_mode() ? p.mono : p.colour;
}

int role_attr(int role)
{
    if (role < 0 || role >= ROLE_COUNT)
        return 0;
    return config().role_attr[role];
}

unsigned char shadow_attr()
{
    return mono_mode() ? 0x07 : 0x08;
}

void screen_refresh()
{
    auto& s = S();
    Backend* b = backend();
    // An early return leaves touched set, so screen_refresh_if_touched tries again later.
    if (!s.open || !b || detail::terminal_too_small())
        return;
    compose();
    if (b->rows() == s.rows && b->cols() == s.cols) {
        b->put_frame(s.composed.data(), s.rows, s.cols);
    } else {
        // With different sizes only the common top left part is sent: a 25 x 80 screen on a 24 x
        // 100 backend sends 24 rows of 80 cells.
        int rows = std::min(s.rows, b->rows()), cols = std::min(s.cols, b->cols());
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c)
                b->put(r, c, s.composed[r * s.cols + c]);
        }
    }
    b->set_cursor(s.cur_r, s.cur_c);
    b->show_cursor(s.cur_visible);
    b->flush();
    s.touched = false;
}

Cell screen_cell(int row, int col)
{
    auto& s = S();
    // Composes the whole screen on each call, so the cell is current without a refresh. The
    // touched flag stays as it was, and a pending refresh still takes place.
    compose();
    if (row < 0 || row >= s.rows || col < 0 || col >= s.cols)
        return {};
    return s.composed[row * s.cols + col];
}

void clear_screen()
{
    auto& s = S();
    if (s.console) {
        Window* w = s.console;
        std::fill(w->cells.begin(), w->cells.end(), Cell{' ', attr_byte(w->attr)});
        w->cur_r = w->cur_c = 0;
    }
    s.transcript_mark = s.transcript.size();
    s.cur_r = s.cur_c = 0;
    s.touched = true;
}

void status_set(const char* text)
{
    S().status = text ? text : "";
    S().touched = true;
}
// Points into the stored status, so the result holds only until the status is next changed.
const char* status_text()
{
    return S().status.c_str();
}
void status_show(bool shown)
{
    S().status_shown = shown;
    S().touched = true;
}
bool status_is_shown()
{
    return S().status_shown && !S().status.empty();
}
int status_row()
{
    return S().rows - 1;
}

// The position is stored unchecked and handed to the backend as it is at the next refresh.
void cursor_at(int row, int col)
{
    S().cur_r = row;
    S().cur_c = col;
    S().touched = true;
}
void cursor_get(int* row, int* col)
{
    if (row)
        *row = S().cur_r;
    if (col)
        *col = S().cur_c;
}
void cursor_show(bool visible)
{
    S().cur_visible = visible;
    S().touched = true;
}
bool cursor_visible()
{
    return S().cur_visible;
}

namespace detail {

void screen_touch()
{
    S().touched = true;
}

void screen_refresh_if_touched()
{
    if (S().touched)
        screen_refresh();
}

void screen_open(int rows, int cols)
{
    auto& s = S();
    s.open = true;
    s.touched = true;
    s.rows = rows;
    s.cols = cols;
    s.status.clear();
    s.status_shown = true;
    s.cur_r = s.cur_c = 0;
    s.cur_visible = true;
    s.transcript.clear();
    s.transcript_mark = 0;
    s.stack.clear();
    s.top.clear();
    // The layer lists were just emptied, so the flags of windows from an earlier session must
    // follow, or window_is_shown would disagree with what compose draws.
    for (Window* w : s.all)
        w->shown = false;
    s.console = window_new(0, 0, rows, cols, role_attr(ROLE_CONSOLE));
    s.console->shown = true;
    // The console is drawn first by compose(), never through the stack.
    window_lower_out(s.console);
    s.error = window_new(rows - 1, 0, 1, cols, role_attr(ROLE_ERROR));
    // Must be set before the window is first shown, because window_raise picks the list by this
    // flag.
    s.error->top_layer = true;
    s.message = window_new(rows - 2, 0, 1, cols, role_attr(ROLE_MESSAGE));
    s.message->top_layer = true;
}

void screen_close()
{
    auto& s = S();
    // The programs' own windows stay theirs to free (forms and menus may be
    // freed after the kit is closed); only the kit's windows go here.
    window_free(s.console);
    window_free(s.error);
    window_free(s.message);
    s.console = s.error = s.message = nullptr;
    s.stack.clear();
    s.top.clear();
    s.open = false;
}

void window_created(Window* w)
{
    S().all.push_back(w);
}

// Runs while w still exists and drops every pointer the state holds to it, so compose cannot reach
// a deleted window.
void window_destroyed(Window* w)
{
    auto& s = S();
    window_lower_out(w);
    s.all.erase(std::remove(s.all.begin(), s.all.end(), w), s.all.end());
    if (w == s.console)
        s.console = nullptr;
    if (w == s.error)
        s.error = nullptr;
    if (w == s.message)
        s.message = nullptr;
}

void window_raise(Window* w)
{
    auto& s = S();
    if (w == s.console)
        return;
    s.touched = true;
    auto& layer = w->top_layer ? s.top : s.stack;
    // Removing before appending avoids a duplicate and moves a shown window to the top: raising A
    // in A, B, C gives B, C, A.
    layer.erase(std::remove(layer.begin(), layer.end(), w), layer.end());
    layer.push_back(w);
}

// Searches both lists, so it does not depend on top_layer and does no harm to a window that is in
// neither.
void window_lower_out(Window* w)
{
    auto& s = S();
    s.touched = true;
    s.stack.erase(std::remove(s.stack.begin(), s.stack.end(), w), s.stack.end());
    s.top.erase(std::remove(s.top.begin(), s.top.end(), w), s.top.end());
}

Window* console_window()
{
    return S().console;
}
Window* error_window()
{
    return S().error;
}
Window* message_window()
{
    return S().message;
}
std::string& transcript()
{
    return S().transcript;
}
std::size_t& transcript_mark()
{
    return S().transcript_mark;
}

}  // namespace detail
}  // namespace kit
