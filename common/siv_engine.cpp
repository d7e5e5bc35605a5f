// Page mechanics of the list engine: page header with the page number, body
// lines, end of page, the hold area, write-and-flush and close.
#include "common/siv.h"
#include "common/siv_internal.h"
#include "common/siv_layout.h"

#include "common/printer.h"
#include "common/strings.h"
#include "kit/charset.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

// Turns the function code in siv_prms into output on a single open stream. dispatch runs one code
// per call; the start opens the stream through open_list_output, and the print, hold and
// end-of-page steps then share siv_prms, siv_hold and the stream in state(). Page breaks follow
// from body_lines_left, which is worked out afresh from the layout and line_counter each time. A
// write error closes the stream and resets the counters, after which the printing codes do nothing
// until a new start.
siv_area siv_prms;
siv_hold_area siv_hold;

namespace siv_detail {

namespace {

constexpr const char* WRITE_FAILED = "Tiedostoon kirjoitus ei ok";

std::string screen_path;

void remove_screen_file()
{
    if (!screen_path.empty())
        unlink(screen_path.c_str());
}

// The process's own screen file, made on first use and removed at exit.
const std::string& screen_file_path()
{
    // The path stays empty when mkstemp fails, so the next call tries again. A relative TMPDIR is
    // ignored in favour of /tmp.
    if (!screen_path.empty())
        return screen_path;
    const char* dir = std::getenv("TMPDIR");
    std::string tmpl = (dir != nullptr && dir[0] == '/') ? dir : "/tmp";
    tmpl += "/tqlista-XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return screen_path;
    close(fd);
    screen_path = tmpl;
    // siv_reset clears the path and a later list may make a new file. One registration is enough,
    // because the handler reads screen_path when it runs.
    static bool registered = false;
    if (!registered)
        std::atexit(remove_screen_file);
    registered = true;
    return screen_path;
}

// Layout values as the engine uses them: the list module may change them
// after the start, so every use is kept inside the checked bounds.
int row_len()
{
    return clamp(siv_prms.row_length, 0, SIV_MAX_ROW);
}
int page_len()
{
    return clamp(siv_prms.page_length, 0, SIV_MAX_PAGE);
}
int skip(short v)
{
    return clamp(v, 0, SIV_MAX_PAGE);
}
int count(short v)
{
    return clamp(v, 0, SIV_MAX_LINES);
}

bool writing()
{
    return state().out != nullptr;
}

void empty_lines(int n)
{
    FILE* f = state().out;
    for (int i = 0; i < n; ++i)
        std::fputc('\n', f);
}

void form_feed()
{
    std::fputc('\f', state().out);
}

// The page number into a title line: padded or cut to column - 1, then the
// page counter, never past 133 characters.
void put_pageno(char* line)
{
    // Columns count from 1: for column 72, 71 characters stay and the number starts at the 72nd.
    // The title is changed in place, and cutting it here removes the previous page's number before
    // the new one is added.
    int keep = clamp(siv_prms.pageno_col - 1, 0, SIV_MAX_ROW);
    int len = static_cast<int>(strnlen(line, SIV_MAX_ROW));
    while (len < keep)
        line[len++] = ' ';
    line[keep] = '\0';
    char num[16];
    std::snprintf(num, sizeof num, "%d", siv_prms.page_counter);
    append_max(line, num, SIV_MAX_ROW - keep);
}

void page_header()
{
    empty_lines(skip(siv_prms.top_skip));
    bool numbered = siv_prms.pageno_row + siv_prms.pageno_col > 0;
    for (int i = 0; i < count(siv_prms.title_lines); ++i) {
        if (numbered && i == siv_prms.pageno_row)
            put_pageno(siv_prms.titles[i]);
        write_line(siv_prms.titles[i]);
    }
    empty_lines(skip(siv_prms.title_skip));
    for (int i = 0; i < count(siv_prms.heading_lines); ++i)
        write_line(siv_prms.headings[i]);
    empty_lines(skip(siv_prms.heading_skip));
}

// Three cases: a page without body lines becomes one form feed or a full page of empty lines; with
// form feed and no footers the feed alone ends it; otherwise the free body lines are filled so
// that the footers land at the bottom.
short end_page()
{
    bool ff = siv_prms.formfeed == 1;
    if (siv_prms.line_counter <= 0) {
        if (ff)
            form_feed();
        else
            empty_lines(page_len());
    } else if (ff && count(siv_prms.footer_lines) == 0) {
        form_feed();
    } else {
        int left = body_lines_left();
        empty_lines(left > 0 ? left : 0);
        empty_lines(skip(siv_prms.footer_skip));
        for (int i = 0; i < count(siv_prms.footer_lines); ++i)
            write_line(siv_prms.footers[i]);
        if (ff)
            form_feed();
        else
            empty_lines(skip(siv_prms.bottom_skip));
    }
    std::fflush(state().out);
    // Stops at 32767, the largest value a 16-bit short holds, instead of overflowing.
    if (siv_prms.page_counter < 32767)
        ++siv_prms.page_counter;
    siv_prms.line_counter = 0;
    return SIV_OK;
}

short print_line()
{
    // The header waits for the first body line, so ending a page does not start the next one.
    if (siv_prms.line_counter <= 0) {
        siv_prms.line_counter = 0;
        page_header();
    }
    write_line(siv_prms.current_line);
    ++siv_prms.line_counter;
    // With page length 72, four titles, a title skip of 2 and nothing else, the 66th line ends the
    // page. A layout larger than the page gives a negative count, and each line then ends its own
    // page.
    if (body_lines_left() <= 0) {
        end_page();
        return SIV_PAGE_ENDED;
    }
    return SIV_OK;
}

short hold_line()
{
    int cap = clamp(siv_hold.capacity, 0, SIV_HOLD_LINES);
    if (siv_hold.count >= cap) {
        set_error("Hold-alue on jo täynnä!");
        return SIV_ERROR;
    }
    copy_max(siv_hold.lines[siv_hold.count], siv_prms.current_line, SIV_MAX_ROW);
    ++siv_hold.count;
    // The line that fills the area is stored and still returns SIV_HOLD_FULL; _p_siv1 answers by
    // flushing. With capacity 25 that is the 25th line, and a 26th without a flush would be
    // refused.
    if (siv_hold.count == cap) {
        set_error("Hold-alue täyttyi!");
        return SIV_HOLD_FULL;
    }
    return SIV_OK;
}

short room_check()
{
    return body_lines_left() < siv_hold.count ? SIV_NO_ROOM : SIV_OK;
}

short flush_hold()
{
    short r = SIV_OK;
    int n = clamp(siv_hold.count, 0, SIV_HOLD_LINES);
    // Ends the page before the first held line, so that the block is not split: 4 held lines with
    // 3 free move to the next page, while 4 with 4 free stay.
    if (n > 0 && body_lines_left() < n) {
        end_page();
        r = SIV_PAGE_ENDED;
    }
    for (int i = 0; i < n; ++i) {
        // print_line takes its text from current_line, so a flush overwrites what the caller had
        // there.
        copy_max(siv_prms.current_line, siv_hold.lines[i], SIV_MAX_ROW);
        if (print_line() == SIV_PAGE_ENDED)
            r = SIV_PAGE_ENDED;
    }
    siv_hold.count = 0;
    std::memset(siv_hold.lines, 0, sizeof siv_hold.lines);
    return r;
}

// Writes past the page mechanics: no header is printed and line_counter does not move, so the line
// takes no room in the page count.
short write_flush()
{
    write_line(siv_prms.current_line);
    std::fflush(state().out);
    return SIV_OK;
}

// Closes the output; false when a write or the close failed.
bool close_file()
{
    FILE* f = state().out;
    // Cleared before closing, so a second call finds no stream and reports success. The error flag
    // must be read first, since the stream is gone after close_output.
    state().out = nullptr;
    if (f == nullptr)
        return true;
    bool ok = !std::ferror(f);
    if (close_output(f) != 0)
        ok = false;
    return ok;
}

void zero_counters()
{
    siv_prms.phase = 0;
    siv_prms.page_counter = 0;
    siv_prms.line_counter = 0;
    siv_prms.lines_left = 0;
}

short close_list()
{
    // Finishes a partly filled page with its footers. After a page that has just ended the counter
    // is 0, so no empty page follows. Closing with no open list returns SIV_OK.
    if (writing() && siv_prms.line_counter > 0)
        end_page();
    zero_counters();
    if (!close_file()) {
        set_error(WRITE_FAILED);
        return SIV_ERROR;
    }
    return SIV_OK;
}

bool known_code(short code)
{
    switch (code) {
    case SIV_INIT:
    case SIV_PRINT:
    case SIV_END_PAGE:
    case SIV_HOLD:
    case SIV_FLUSH_HOLD:
    case SIV_ROOM:
    case SIV_WRITE_FLUSH:
    case SIV_CLOSE: return true;
    default: return false;
    }
}

}  // namespace

engine_state& state()
{
    static engine_state s;
    return s;
}

void set_error(const char* text)
{
    copy_max(siv_prms.error_text, text, sizeof siv_prms.error_text - 1);
}

// Header and footer space is subtracted whether or not it has been printed yet. Page length 72
// with four titles, a title skip of 2 and 10 lines printed leaves 56.
short body_lines_left()
{
    return static_cast<short>(page_len() - skip(siv_prms.top_skip) - count(siv_prms.title_lines) -
                              skip(siv_prms.title_skip) - count(siv_prms.heading_lines) -
                              skip(siv_prms.heading_skip) - count(siv_prms.footer_lines) -
                              skip(siv_prms.footer_skip) - skip(siv_prms.bottom_skip) -
                              siv_prms.line_counter);
}

void write_line(char* line)
{
    // The row-length check changes the line in place.
    int n = row_len();
    int len = static_cast<int>(strnlen(line, SIV_LINE - 1));
    line[len] = '\0';
    if (len > n) {
        set_error("Rivinpituus ylitetty!");
        // Trailing blanks go first, and text is lost only if the line is still too long. At row
        // length 80, 85 characters ending in 10 blanks shrink to 75 and keep the first message; 90
        // without blanks are cut to 80 and get the second.
        while (len > 0 && line[len - 1] == ' ')
            line[--len] = '\0';
        if (len > n) {
            set_error("Rivi katkaistu!");
            line[n] = '\0';
        }
    }
    std::fputs(line, state().out);
    std::fputc('\n', state().out);
}

bool open_list_output()
{
    engine_state& s = state();
    // A list left open is closed first, and its result is not reported.
    if (s.out != nullptr)
        close_file();
    s.list_kind = s.call_kind;
    if (s.call_kind == 'N') {
        // Always anew: a screen file holds one page of one list.
        const std::string& path = screen_file_path();
        s.screen_ready = false;
        if (path.empty())
            return false;
        s.out = open_output(path.c_str(), "w", true);
        s.screen_ready = s.out != nullptr;
    } else {
        s.screen_ready = false;
        // The name is CP437 text (typed or from a settings file); the file
        // system's names are UTF-8. Device names are plain ASCII.
        std::string name = kit::to_utf8(std::string_view(
            siv_prms.file_name, strnlen(siv_prms.file_name, sizeof siv_prms.file_name)));
        s.out = open_output(name.c_str(), siv_prms.open_code == 1 ? "a" : "w", true);
    }
    return s.out != nullptr;
}

// Empties the file but keeps it and its path for the next screen list. O_NOFOLLOW makes the open
// fail if the name has become a symbolic link.
void discard_screen_file()
{
    engine_state& s = state();
    s.screen_ready = false;
    if (!screen_path.empty()) {
        int fd = open(screen_path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
    }
}

void dispatch()
{
    // Cleared on each call, so error_text describes the latest code only.
    siv_prms.error_text[0] = '\0';
    short code = siv_prms.function_code;
    short rc = SIV_OK;
    if (!known_code(code)) {
        set_error("Virheellinen toimintokoodi");
        rc = SIV_ERROR;
    } else if (code == SIV_INIT) {
        rc = siv_init();
    } else if (code == SIV_CLOSE) {
        // Start and close are handled before the open-list test, since both must work with no list
        // open.
        rc = close_list();
    } else if (siv_prms.phase == 1 && writing()) {
        switch (code) {
        case SIV_PRINT: rc = print_line(); break;
        case SIV_END_PAGE: rc = end_page(); break;
        case SIV_HOLD: rc = hold_line(); break;
        case SIV_FLUSH_HOLD: rc = flush_hold(); break;
        case SIV_ROOM: rc = room_check(); break;
        case SIV_WRITE_FLUSH: rc = write_flush(); break;
        default: break;
        }
        // Output is buffered, so a failed write may show up only at a later line or at the flush
        // that ends the page.
        if (std::ferror(state().out)) {
            // A printer or file that stops taking lines ends the list.
            close_file();
            zero_counters();
            set_error(WRITE_FAILED);
            rc = SIV_ERROR;
        }
    }
    // With no open list the codes 1-5 and 8 write nothing and return 0.
    siv_prms.return_code = rc;
    siv_prms.lines_left = siv_prms.phase == 1 ? body_lines_left() : 0;
    siv_prms.last_line = static_cast<short>(siv_prms.page_length - siv_prms.line_counter);
}

}  // namespace siv_detail

// The stream is closed before its file is removed, and the path is cleared so that the next screen
// list makes a new file.
void siv_reset()
{
    siv_detail::engine_state& s = siv_detail::state();
    if (s.out != nullptr) {
        close_output(s.out);
        s.out = nullptr;
    }
    s.screen_ready = false;
    s.call_kind = s.list_kind = 'L';
    siv_detail::remove_screen_file();
    siv_detail::screen_path.clear();
    std::memset(&siv_prms, 0, sizeof siv_prms);
    std::memset(&siv_hold, 0, sizeof siv_hold);
}

const char* siv_screen_file()
{
    return siv_detail::screen_path.c_str();
}
