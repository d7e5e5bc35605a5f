// The seller summary of a day (with the day's seller totals it stores) and
// the two cumulative reports over a period: the cash figures of the stored
// statements and the sellers' stored totals against their sales targets.
#pragma once
#include <cstdint>

#include "databases/tq9db.h"

extern short summary_continues;

// ---- Seller summary

// The summary of the day "DD.MM.YYYY": STATEMENT_PRINTED, _SKIPPED or
// _NO_OUTPUT (as the cash statement's).
int print_summary_day(const char* list, const char* period, const char* device,
                      const char* day_text);
int seller_summary_day(int, const char* list, const char* period, const char* device,
                       const char* start_text, const char* end_text);
int seller_summary_range(int, const char* list, const char* period, const char* device,
                         const char* start_text, const char* end_text);

// Deletes every seller_total_rec of the day. Returns 1.
int clear_seller_totals(int32_t day);
// Adds four sums to the record of (seller, day), creating it when missing.
// Returns 0.
int add_seller_totals(int32_t day, const char* seller, int64_t total, int64_t margin,
                      int64_t net_total, int64_t net_margin);

// ---- Cumulative reports

// "DD.MM.YYYY" texts into "YYYYMMDD" key texts (9 bytes each). Returns 0.
int date_range_keys(const char* start_text, const char* end_text, char* start_key, char* end_key);
// The day of a "YYYYMMDD" key text.
int32_t key_day(const char* key);
// A day YYYYMMDD as "DD.MM.YYYY", or a month YYYYMM00 as "MM/YYYY".
void day_or_month_text(int32_t key, char* out);
// The month number of a day YYYYMMDD as its date text gives it.
int month_of(int32_t day);
// Title lines 1-4 of a cumulative report: the shop and the report at the
// top, the period on the second line, today on the fourth.
void cumulative_titles(const char* title, const char* code, const char* start_text,
                       const char* end_text);

int cumulative_cash_statement(int, const char* list, const char* period, const char* device,
                              const char* start_text, const char* end_text);
int sellers_cumulative_sales(int, const char* list, const char* period, const char* device,
                             const char* start_text, const char* end_text);
