// The cash statement of tq8: the day's totals into the scratch database and
// the cumulative cash record, the printout, the days of a month one after
// the other and the balance check of a cumulative cash record.
#pragma once
#include <cstdint>
#include <functional>

#include "databases/tq9db.h"

// The output of the report being printed ('N' screen, 'P' printer, 'L' file)
// and the flag of a range that prints its later days to the first day's
// output.
extern char output_kind;
extern short statement_continues;

// ---- Totals

// Adds to a stored 32-bit sum; a sum that would leave its range stays at the
// end of the range (the money pictures then refuse it) rather than wrap.
inline int32_t plus(int32_t sum, int64_t value)
{
    int64_t v = static_cast<int64_t>(sum) + value;
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}
inline void add_sum(int32_t& sum, int64_t value)
{
    sum = plus(sum, value);
}

// The working cumulative cash record of the day being reported.
extern KumKassaLask kum_kassa;

// Empties tqXdb inside "del_tmp". Returns 0.
int del_tmp();
// Adds to the method's kl, or creates it with the method's name and group
// (its own code when the lists lack it). Returns 0.
int isrt_mtapa(const char* method, int32_t amount, int32_t count);
// Clears the working record and counts the day's headers inside one
// "laske_kassa/2". 0 done; -1 when the method sums were not stored (the
// transaction was rolled back).
int laske_kassa(int32_t day);
// Counts the day's sale lines by item class. 1 when the user pressed Esc,
// else 0.
int laske_tuotteet(int32_t day);
// Stores the working record as the day's KumKassaLask (replacing an earlier
// one). 1 stored; 0 when the write failed.
int talleta_recKumKassal(int32_t day);

// ---- Printout

// The statement of the day "DD.MM.YYYY": printed (its output then stays
// prepared for the later days of a range), skipped (no such day, Esc during
// the walk, figures not counted) or no output (the user gave up the output
// or the page engine refused the layout).
enum : int { STATEMENT_NO_OUTPUT = -1, STATEMENT_SKIPPED = 0, STATEMENT_PRINTED = 1 };
int print_statement_day(const char* list, const char* period, const char* device,
                        const char* day_text);
// The same as the dialog calls it. Returns 0.
int cash_statement_day(int, const char* list, const char* period, const char* device,
                       const char* day_text, const char* end_text);
// A report of one day ("DD.MM.YYYY") for a range: STATEMENT_PRINTED, _SKIPPED
// or _NO_OUTPUT.
using day_report = std::function<int(const char* day_text)>;
// Every cash day from the first on or after start up to end: the open day
// is told first and stops the walk unless the start-up flag lets it go on
// (Esc at the notice stops it then). After each day printed to a printer or
// a file *continues is 1 and the list appends, so the later days follow on
// the same output; at the end both are reset. Returns 0.
int walk_cash_days(const char* device, const char* start_text, const char* end_text,
                   short* continues, const day_report& report);
// Every cash day from start to end, one statement after the other on the
// same output. Returns 0.
int cash_statement_range(int, const char* list, const char* period, const char* device,
                         const char* start_text, const char* end_text);

// One statement line: rules before and after, the label at the left margin,
// the amount (money picture and count, or a plain number). Returns 0.
int format_statement_line(int rule_before, int rule_after, int money, const char* label,
                          int64_t amount, int64_t count);
// The day's special transactions and special sale lines.
void print_document_list(int32_t day);
// Two empty lines, then the error note (flag not 0) or the signature line.
int print_check_footer(int16_t flag);
// One line of the report to its output; a page it ended is shown on the
// screen by the page engine.
void print_line(const char* line);
// Starts the list of a report on output_kind: true when it started; a
// refused start (told by the page engine) leaves no list open.
bool start_report();
// Ends the list: what the engine holds is printed, the last page shown on
// the screen when show_last, the list closed.
void finish_report(bool show_last = true);
// A rule at the amounts' column (left margin + 35).
void print_rule(const char* rule);
// Places text at a column of a line buffer of SIV_LINE bytes: the line is
// padded or cut to the column first (append_at_column), never past the
// buffer.
void put_at(char* line, int column, const char* text);
// A count as printf's "% 5lld" writes it: a blank or '-' before the digits,
// at least 5 wide.
void put_count(char* line, int column, long long value);
// Empties the page titles and the heading, then puts the shop's name at the
// left margin, the report's name at column 45 and its code at the right
// edge of the first title line.
void report_titles(const char* name, const char* code);

// ---- Balance check

constexpr const char* KUMKASSA_LOG = "KUMKASSA.LOG";

// The difference that must be 0 for a record that balances.
int64_t kumkassa_difference(const KumKassaLask& rec);
// 1 when the record balances; else 0 after the error window and an entry in
// "KUMKASSA.LOG".
int sis_tark_kumkassalask(const KumKassaLask* rec);
// Appends one entry to the log (UTF-8); a file that cannot be opened is
// skipped. Returns 1.
int append_check_log(const char* file, const char* text, const char* function);
