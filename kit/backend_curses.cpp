// The real terminal through ncursesw: CP437 cells shown as Unicode, only the
// cells that changed since the last flush are written.
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/cell_diff.h"
#include "kit/charset.h"
#include "kit/config.h"
#include "kit/curses_keys.h"
#include "kit/keys.h"

namespace kit {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey).
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Reports both sizes and ends the program, so callers need no code for the case. Curses must not
// hold the terminal at this point, or the message would land on its screen and vanish with it.
[[noreturn]] void too_small(int rows, int cols, int need_rows, int need_cols)
{
    // Sizes go in as columns before rows, the needed size first, while this function's own
    // parameters have rows first.
    std::string u = to_utf8(size_text(TXT_TOO_SMALL, need_cols, need_rows, cols, rows));
    std::fwrite(u.data(), 1, u.size(), stderr);
    std::fflush(stderr);
    std::exit(1);
}

// Drawing goes into back_ and reaches the terminal in flush(), which passes the differing cells to
// write_cell(). Input goes through fetch(), with pending_ holding keys read ahead. active_ is true
// from the constructor until shutdown(), and the methods that draw or read test it before they
// touch curses.
class CursesBackend : public Backend {
 public:
    // Needs scr to be the current curses screen already, since stdscr and has_colors() refer to
    // that one. The object takes over scr and deletes it in the destructor.
    CursesBackend(SCREEN* scr, int rows, int cols) : scr_(scr), rows_(rows), cols_(cols)
    {
        back_.assign(static_cast<std::size_t>(rows) * cols, Cell{});
        diff_.resize(rows, cols);
        // Depends on the setlocale() call in make_curses_backend(); in the default "C" locale the
        // codeset would not be reported as UTF-8.
        const char* cs = nl_langinfo(CODESET);
        utf8_ = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
        const char* mono = std::getenv("TQ_MONO");
        // TQ_MONO set to exactly "1" forces monochrome on a colour terminal; other values have no
        // effect.
        colour_ = has_colors() && !(mono && std::strcmp(mono, "1") == 0);
        if (colour_) {
            start_color();
            // COLORS gets its value in start_color(), so it is read after that call. With 16
            // colours the bright ones are real colours 8 to 15; with fewer, attrs_for() uses bold
            // and blink instead.
            bright_ = COLORS >= 16;
        }
        // Raw mode hands Ctrl-C, Ctrl-Z and the like to the program as keys instead of raising
        // signals.
        raw();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        // Milliseconds curses waits after an Esc byte for the rest of a function key sequence. A
        // long wait would make a plain Esc feel slow.
        set_escdelay(25);
        // The left button only; press and release come apart, at once.
        mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED, nullptr);
        // Zero turns off click detection, which would hold a press back while waiting to see
        // whether it becomes a click.
        mouseinterval(0);
        leaveok(stdscr, FALSE);
        wclear(stdscr);
        active_ = true;
    }
    ~CursesBackend() override
    {
        // endwin() in shutdown() must come before delscreen(), which frees the screen it works on.
        // After an earlier shutdown() the call does nothing.
        shutdown();
        if (scr_)
            delscreen(scr_);
    }

    int rows() const override { return rows_; }
    int cols() const override { return cols_; }
    void put(int row, int col, Cell cell) override
    {
        if (row >= 0 && row < rows_ && col >= 0 && col < cols_)
            back_[row * cols_ + col] = cell;
    }
    void put_frame(const Cell* cells, int rows, int cols) override
    {
        if (rows == rows_ && cols == cols_) {
            std::copy(cells, cells + static_cast<std::size_t>(rows) * cols, back_.begin());
        } else {
            // The sizes differ, so a block copy would misplace the rows or overrun back_. The base
            // version goes through put(), which drops the cells outside.
            Backend::put_frame(cells, rows, cols);
        }
    }
    void flush() override
    {
        if (!active_)
            return;
        // The count apply() returns is added up for cells_written().
        written_ += diff_.apply(back_, [this](int r, int c, Cell cell) { write_cell(r, c, cell); });
        if (cursor_visible_ != cursor_shown_) {
            curs_set(cursor_visible_ ? 1 : 0);
            cursor_shown_ = cursor_visible_;
        }
        // Writing cells moves the curses cursor, so it is put in its place after them and just
        // before the refresh.
        wmove(stdscr, cur_r_, cur_c_);
        wrefresh(stdscr);
    }
    void set_cursor(int row, int col) override
    {
        // Clamped rather than rejected: row 30 on a 25-row screen becomes 24.
        cur_r_ = row < 0 ? 0 : (row >= rows_ ? rows_ - 1 : row);
        cur_c_ = col < 0 ? 0 : (col >= cols_ ? cols_ - 1 : col);
    }
    void show_cursor(bool visible) override { cursor_visible_ = visible; }
    int read_key() override { return fetch(true); }
    // Reads ahead without blocking and keeps the key in pending_, so the next read_key() returns
    // the same one. push_front matters: for Esc followed quickly by another key, fetch() has
    // already queued that second key, and Esc must come out before it.
    int poll_key() override
    {
        if (pending_.empty()) {
            int k = fetch(false);
            if (k)
                pending_.push_front(k);
        }
        return pending_.empty() ? 0 : pending_.front();
    }
    void beep() override
    {
        if (active_)
            ::beep();
    }
    void sleep(int hundredths) override
    {
        // Waits under 5 hundredths are skipped altogether: 4 returns at once, 5 sleeps 50 ms.
        if (hundredths >= 5)
            napms(hundredths * 10);
    }
    DateTime now() override { return local_now(); }
    int video_mode() override { return colour_ ? 3 : 7; }
    void terminal_size(int* rows, int* cols) override { getmaxyx(stdscr, *rows, *cols); }
    void show_note(const std::vector<std::string>& rows) override
    {
        if (!active_)
            return;
        // Uses the terminal's present size, not rows_ and cols_. The note is written past back_
        // and diff_, so diff_ still holds the frame from before it.
        int h = 0, w = 0;
        getmaxyx(stdscr, h, w);
        werase(stdscr);
        for (int r = 0; r < h && r < static_cast<int>(rows.size()); ++r) {
            std::string u = utf8_ ? to_utf8(rows[static_cast<std::size_t>(r)])
                                  : rows[static_cast<std::size_t>(r)];
            mvwaddnstr(stdscr, r, 0, u.c_str(), -1);
        }
        wrefresh(stdscr);
    }
    void invalidate() override
    {
        if (!active_)
            return;
        // Both are needed: wclear() makes curses repaint the physical screen at the next refresh,
        // and diff_ must forget its last frame to hand over the unchanged cells again.
        wclear(stdscr);
        diff_.invalidate();
    }
    void shutdown() override
    {
        if (!active_)
            return;
        // Cleared first, so that a second call returns at once and later drawing calls leave the
        // restored terminal alone.
        active_ = false;
        mousemask(0, nullptr);
        curs_set(1);
        endwin();
        std::fflush(stdout);
    }

 private:
    // Finds or creates the curses colour pair for an attribute. For 0x1E, foreground 6 becomes
    // yellow (3) and background 1 blue (4); with 16 colours the bright bit makes the foreground
    // 11, so the key is 11 * 16 + 4 = 180.
    short pair_for(unsigned char a)
    {
        if (!colour_)
            return 0;
        short fg = kPcToCurses[a & 7], bg = kPcToCurses[(a >> 4) & 7];
        if (bright_) {
            if (a & 0x08)
                fg = static_cast<short>(fg + 8);
            if (a & 0x80)
                bg = static_cast<short>(bg + 8);
        }
        int key = fg * 16 + bg;
        if (pairs_[key] >= 0)
            return pairs_[key];
        // No pairs left: the cell is shown in the default pair 0 and nothing is cached for it.
        if (next_pair_ >= COLOR_PAIRS)
            return 0;
        short p = static_cast<short>(next_pair_++);
        init_pair(p, fg, bg);
        pairs_[key] = p;
        return p;
    }

    attr_t attrs_for(unsigned char a) const
    {
        attr_t r = A_NORMAL;
        if (colour_) {
            if (!bright_ && (a & 0x08))
                r |= A_BOLD;
            if (!bright_ && (a & 0x80))
                r |= A_BLINK;
            return r;
        }
        // Monochrome: 0x70 gives reverse video, 0x01 underline and 0x07 plain text. Other colours
        // are not told apart.
        int fg = a & 7, bg = (a >> 4) & 7;
        if (bg && !fg)
            r |= A_REVERSE;
        else if (fg == 1)
            r |= A_UNDERLINE;
        if (a & 0x08)
            r |= A_BOLD;
        if (a & 0x80)
            r |= A_BLINK;
        return r;
    }

    void write_cell(int r, int c, Cell cell)
    {
        unsigned char ch = cell.ch;
        // Mono attribute 0x00 (and fg == bg) hides the text.
        if (!colour_ && (cell.attr & 0x77) == 0)
            ch = ' ';
        attr_t at = attrs_for(cell.attr);
        short pair = pair_for(cell.attr);
        if (utf8_) {
            wchar_t wc[2] = {static_cast<wchar_t>(cp437_to_unicode(ch)), 0};
            cchar_t cc;
            setcchar(&cc, wc, at, pair, nullptr);
            mvwadd_wch(stdscr, r, c, &cc);
            return;
        }
        // Without UTF-8, single and double lines share the terminal's line-drawing characters, so
        // 0xC4 and 0xCD look the same. Other bytes outside printable ASCII become '?', except 0,
        // which is a blank.
        chtype out;
        switch (ch) {
        case 0xB3:
        case 0xBA: out = ACS_VLINE; break;
        case 0xC4:
        case 0xCD: out = ACS_HLINE; break;
        case 0xDA:
        case 0xC9: out = ACS_ULCORNER; break;
        case 0xBF:
        case 0xBB: out = ACS_URCORNER; break;
        case 0xC0:
        case 0xC8: out = ACS_LLCORNER; break;
        case 0xD9:
        case 0xBC: out = ACS_LRCORNER; break;
        default: out = (ch >= 0x20 && ch < 0x7F) ? ch : (ch == 0 ? ' ' : '?');
        }
        mvwaddch(stdscr, r, c, out | at | COLOR_PAIR(pair));
    }

    // One key; block = false returns 0 when none is waiting.
    int fetch(bool block)
    {
        if (!pending_.empty()) {
            int k = pending_.front();
            pending_.pop_front();
            return k;
        }
        for (;;) {
            if (!active_)
                return K_ESC;
            // Set again on each pass, because the Esc branch below leaves the window in no-delay
            // mode and a blocking read would then spin.
            nodelay(stdscr, block ? FALSE : TRUE);
            wint_t ch;
            int rc = wget_wch(stdscr, &ch);
            if (rc == ERR) {
                if (!block)
                    return 0;
                continue;
            }
            if (rc == KEY_CODE_YES && ch == KEY_RESIZE)
                return K_RESIZE;
            if (rc == KEY_CODE_YES && ch == KEY_MOUSE) {
                MEVENT ev;
                if (getmouse(&ev) == OK) {
                    if (int k = curses_keys::map_mouse(ev.bstate, ev.y, ev.x))
                        return k;
                }
                if (!block)
                    return 0;
                continue;
            }
            // An Esc byte may be a key alone or the start of a pair. The next byte is read without
            // waiting: if esc_digit() knows the two as one key, that key is returned. Otherwise
            // Esc is returned and the mapped second key waits in pending_.
            if (rc == OK && ch == 27) {
                nodelay(stdscr, TRUE);
                wint_t next;
                int rc2 = wget_wch(stdscr, &next);
                if (rc2 == OK) {
                    if (int f = curses_keys::esc_digit(next))
                        return f;
                }
                if (rc2 != ERR) {
                    int k = curses_keys::map_key(rc2 == KEY_CODE_YES, next);
                    if (k > 0)
                        pending_.push_back(k);
                }
                return K_ESC;
            }
            int k = curses_keys::map_key(rc == KEY_CODE_YES, ch);
            if (k == curses_keys::DROP) {
                ::beep();
                continue;
            }
            if (k == curses_keys::IGNORE) {
                if (!block)
                    return 0;
                continue;
            }
            return k;
        }
    }

    SCREEN* scr_;
    int rows_, cols_;
    std::vector<Cell> back_;
    CellDiff diff_;
    std::deque<int> pending_;
    bool utf8_ = true, colour_ = false, bright_ = false, active_ = false;
    int cur_r_ = 0, cur_c_ = 0;
    bool cursor_visible_ = true, cursor_shown_ = true;
    // Curses pair by fg * 16 + bg, or -1 while none exists. Both parts are at most 15, so the
    // highest key is 255.
    short pairs_[256] = {};
    // Starts at 1 because curses reserves pair 0 for the terminal's default colours.
    int next_pair_ = 1;
    std::size_t written_ = 0;

 public:
    // Cells written to the terminal so far (benchmarks, diagnostics).
    std::size_t cells_written() const { return written_; }
    // Must run before the first flush(): a zero in pairs_ would pass for an existing pair 0, and
    // no colours would ever be set up.
    void init_pairs()
    {
        for (auto& p : pairs_)
            p = -1;
    }
};

}  // namespace

std::unique_ptr<Backend> make_curses_backend(int rows, int cols)
{
    std::setlocale(LC_ALL, "");
    struct winsize ws;
    // Checked before curses starts, while the terminal is still untouched. If the size cannot be
    // read or is given as zero, the check after newterm() decides.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row < rows || ws.ws_col < cols)) {
        too_small(ws.ws_row, ws.ws_col, rows, cols);
    }
    if (!std::getenv("TERM"))
        return nullptr;
    // newterm() returns null on failure, where initscr() would end the program.
    SCREEN* scr = newterm(nullptr, stdout, stdin);
    if (!scr)
        return nullptr;
    set_term(scr);
    if (LINES < rows || COLS < cols) {
        // Copied first, as the message needs the sizes after the screen is gone; endwin() gives
        // the terminal back before it is printed.
        int l = LINES, c = COLS;
        endwin();
        delscreen(scr);
        too_small(l, c, rows, cols);
    }
    auto b = std::make_unique<CursesBackend>(scr, rows, cols);
    b->init_pairs();
    return b;
}

}  // namespace kit
