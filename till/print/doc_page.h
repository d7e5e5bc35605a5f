// The output primitives of the till's documents: every line goes through
// them into doc_settings.document_stream and is counted in its page_line.
// Lines are built in std::string and cut to 127 characters.
#pragma once
#include <cstdint>
#include <string>

#include "till/print/docsettings.h"

constexpr int DOC_LINE_MAX = 127;

// A value of the loaded layout (document_value slot).
short layout_value(document_value v);
bool invoice_layout();

// Line building: blanks up to column c, then the text (a longer line is
// not cut); cutting at c shortens the line to c characters; bringing to c
// pads or cuts to exactly c characters.
void place_at(std::string& line, int column, const std::string& text);
void cut_at(std::string& line, int column);
void bring_to(std::string& line, int column);
// An amount by the picture "###.###@##".
std::string money_text(int64_t amount);
// "DD.MM.YYYY" of a date YYYYMMDD.
std::string date_text(int32_t ymd);

// margin blanks and the text (127 characters in all), cut to margin + width,
// written with a newline; page_line grows by one and by each newline the
// written text holds. The line is emptied.
void print_margined_line(int margin, std::string& text, int width);
// With VASEN-MARGIN and OIKEA-MARGIN; print_line empties the text.
void print_line(std::string& text);
void print_text(const std::string& text);
// With a margin and width of its own.
void print_line_at(int margin, const std::string& text, int width);
void print_empty_lines(int n);
// Newlines until page_line reaches row.
void pad_to_row(int row);
// Ten '-' for '-', else ten '=', at the amount column.
void print_separator(char c);
// Pads to SIVUN-PITUUS (when set), cuts a receipt, page_line = 0.
void end_page();
// With a page length: at TUOTE-VIIMRIV - n - 1 lines the page ends and the
// next is padded to TUOTE-RIVI (result 1); else 0.
int check_page_break(int n);
