// The page and list printing engine: every list is written through it one
// line at a time. The list module fills siv_prms (layout, titles, headings,
// footers), sets the function code and calls _p_siv1 with the line and the
// output kind ('N' screen, 'P' printer, 'L' file).
//
// Output: a device name ("PRN", "LPT1", ...) goes to its printer target as
// CP437 bytes with CR LF; any other name is a file written as UTF-8 with LF.
// Screen lists ('N') go to a private temporary file of the process (removed
// at exit), created anew for every screen list and page, whatever the file
// name says; the viewer (common/viewer.h) shows it page by page.
#pragma once

constexpr int SIV_LINE = 134;  // line buffers: 133 characters + NUL
constexpr int SIV_MAX_ROW = 133;
constexpr int SIV_MAX_PAGE = 72;
constexpr int SIV_MAX_LINES = 6;  // titles, headings, footers
constexpr int SIV_HOLD_LINES = 25;

// Function codes.
constexpr short SIV_INIT = 0;
constexpr short SIV_PRINT = 1;
constexpr short SIV_END_PAGE = 2;
constexpr short SIV_HOLD = 3;
constexpr short SIV_FLUSH_HOLD = 4;
constexpr short SIV_ROOM = 5;
constexpr short SIV_WRITE_FLUSH = 8;
constexpr short SIV_CLOSE = 9;

// Return codes.
constexpr short SIV_OK = 0;
constexpr short SIV_PAGE_ENDED = 1;
constexpr short SIV_HOLD_FULL = 5;
constexpr short SIV_NO_ROOM = 6;
constexpr short SIV_ERROR = 9;

// The page parameter area, one per program.
struct siv_area {
    short function_code;
    short return_code;
    char error_text[62];
    short phase;         // 1 while a list is open
    short line_counter;  // body lines on the current page
    short page_counter;  // from 1
    short lines_left;    // body lines still free on the page
    short last_line;     // page length - line counter
    char file_name[32];
    short row_length;        // ROWLENGTH 1..133
    short page_length;       // PAGELENGTH 1..72
    short top_skip;          // TOP-SKIP
    short title_lines;       // TITLE-LINES 0..6
    short title_skip;        // TITLE-SKIP
    short heading_lines;     // HEADING-LINES 0..6
    short heading_skip;      // HEADING-SKIP
    short blank_line_after;  // BLANK-LINE-AFTER (for the list modules)
    short footer_lines;      // FOOTER-LINES 0..6
    short footer_skip;       // FOOTER-SKIP
    short bottom_skip;       // BOTTOM-SKIP
    short pageno_row;        // PAGENO-ROW: title line with the page number
    short pageno_col;        // PAGENO-COL from 1; row + column 0: no number
    short left_margin;       // LEFT-MARGIN (for the list modules)
    short formfeed;          // FORMFEED: 1 ends pages with 0x0C
    short open_code;         // 1 appends, else the file is created anew
    char init_string[40];    // INIT-STRING, written as the first line
    char titles[SIV_MAX_LINES][SIV_LINE];
    char headings[SIV_MAX_LINES][SIV_LINE];
    char footers[SIV_MAX_LINES][SIV_LINE];
    char current_line[SIV_LINE];
};

// Lines kept together on one page.
struct siv_hold_area {
    char lines[SIV_HOLD_LINES][SIV_LINE];
    short count;
    short capacity;  // min(25, body lines of a page), set at init
};

extern siv_area siv_prms;
extern siv_hold_area siv_hold;

// The one entry of the list modules: runs siv_prms.function_code on `line`
// (cut to the row length; may be siv_prms.current_line itself) and reports
// trouble in the error window. Returns siv_prms.return_code. With no open
// list (a refused start) codes 1-5 and 8 write nothing and return 0.
short _p_siv1(const char* line, char kind);

// Empties siv_prms and siv_hold, closes a list left open and removes the
// screen file (tests and a program that starts over).
void siv_reset();

// The private screen file of this process ("" before the first screen list).
const char* siv_screen_file();
