// The sellers' cumulative report MYYJIEN KUMULAT. MYYNTI: the seller totals
// the seller summary stored, seller by seller on pages of their own, a line
// per day (or month for VUOSI), with the month's sales target of tq7db.
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <string>

#include "common/choice.h"
#include "common/siv.h"
#include "common/views.h"
#include "databases/shopparams.h"
#include "databases/tq7db.h"
#include "engine/db.h"
#include "reports/period_reports.h"
#include "reports/statement.h"
#include "reports/tq8.h"

namespace {

// One pass over the stored totals feeds the whole report. sellers_cumulative_sales prepares the
// output, the titles and the date range, and list_seller_totals then walks the SELLER_DAY key,
// skipping records outside the range. Two accumulators run side by side, one for the pending month
// line and one for the seller. A change of seller prints the pending month first, then the closing
// block with the target, and then ends the page. The line helpers share siv_prms and output_kind
// with the page engine, so nothing may be printed before start_report has succeeded.
constexpr const char* PICTURE = "##.###.###@##";
// Offsets from the left margin, repeated as plain numbers in figure_line and seller_head; they
// must change together. PICTURE is 13 characters wide and the step is 15, which leaves two blanks
// between figures.
constexpr int COLUMNS[] = {12, 27, 42, 57};

// An accumulator of seller_total_rec's eight long fields (2002-2009) in 64
// bits; key the month YYYYMM00 of the last record added.
struct seller_sums {
    int32_t key = 0;
    char code[4] = {};
    // The index is the field's place counted from unused_2, so a reordered record would silently
    // change what total, net_total and net_margin return.
    int64_t f[8] = {};
    int64_t total() const { return f[1]; }
    int64_t net_total() const { return f[3]; }
    int64_t net_margin() const { return f[4]; }
};

// The three printed figures of a line.
struct figures {
    int64_t total, net_total, net_margin;
};

void add_seller_record(seller_sums& acc, const seller_total_rec& r)
{
    // Drops the day: 20050317 / 100 * 100 gives 20050300. Each add overwrites the key, so a sum
    // over several months carries the last one.
    acc.key = r.total_date / 100 * 100;
    std::memcpy(acc.code, r.seller_code, sizeof acc.code);
    // The record's eight counts from unused_2 on, read by their place.
    int32_t f[8];
    // Stops the build unless the eight counts end the record exactly; a field added after them or
    // trailing padding would shift what is read.
    static_assert(offsetof(seller_total_rec, unused_2) + sizeof f == sizeof r);
    std::memcpy(f, reinterpret_cast<const char*>(&r) + offsetof(seller_total_rec, unused_2),
                sizeof f);
    for (int i = 0; i < 8; ++i)
        acc.f[i] += f[i];
}

seller_sums one_record(const seller_total_rec& r)
{
    seller_sums s;
    add_seller_record(s, r);
    // Must follow the add, which has just cut the key to its month; the full date is what makes
    // record_line print a day.
    s.key = r.total_date;
    return s;
}

int64_t percent(int64_t whole, int64_t part)
{
    // The sums are 64-bit but margin_percent is handed 32-bit values, so it is used only when both
    // fit; larger ones go through double.
    if (whole >= INT32_MIN && whole <= INT32_MAX && part >= INT32_MIN && part <= INT32_MAX)
        return margin_percent(static_cast<int32_t>(whole), static_cast<int32_t>(part));
    return static_cast<int64_t>(static_cast<double>(part) * 10000.0 / static_cast<double>(whole) +
                                0.5);
}

void rule(const char* text)
{
    char line[SIV_LINE] = "";
    // Columns are filled from left to right, because put_at cuts the line to the column it is
    // given and would drop anything already placed further right.
    for (int c : COLUMNS)
        put_at(line, siv_prms.left_margin + c, text);
    print_line(line);
}

void put_money(char* line, int column, int64_t amount)
{
    char text[20];
    format_amount(text, amount, PICTURE);
    put_at(line, column, text);
}

// Modes 1 and 2: a labelled line of three figures and the percentage.
void figure_line(const char* text, char above, const figures& v, char below)
{
    const int m = siv_prms.left_margin;
    if (above == '-')
        rule("-------------");
    char line[SIV_LINE] = "";
    put_at(line, m, text);
    put_money(line, m + 12, v.total);
    put_money(line, m + 27, v.net_total);
    put_money(line, m + 42, v.net_margin);
    // Without net sales there is nothing to divide by, so the percentage and its sign are left
    // blank.
    if (v.net_total != 0) {
        put_money(line, m + 57, percent(v.net_total, v.net_margin));
        put_at(line, m + 72, "%");
    }
    print_line(line);
    if (below == '=')
        rule("=============");
}

figures of(const seller_sums& s)
{
    return {s.total(), s.net_total(), s.net_margin()};
}

void record_line(const seller_sums& s)
{
    char date[12];
    day_or_month_text(s.key, date);
    figure_line(date, ' ', of(s), ' ');
}

void seller_head(const seller_total_rec& r)
{
    const int m = siv_prms.left_margin;
    // One byte longer than the field and zeroed, so a code that fills its field still ends in a
    // terminator.
    char code[sizeof r.seller_code + 1] = {};
    std::memcpy(code, r.seller_code, sizeof r.seller_code);
    char line[SIV_LINE] = "";
    put_at(line, m, code);
    if (std::strcmp(code, "99") == 0) {
        put_at(line, m + 3, "Koko yritys yhteensä");
    } else {
        char name[32] = {};
        GetPrivateMfpString("*MYYJAT", code, "", name, 31, tq8.sellers);
        put_at(line, m + 3, name);
    }
    print_line(line);
    print_line("");
    // Empties the buffer for reuse; otherwise the headings would be placed after what is left of
    // the name line.
    line[0] = '\0';
    put_at(line, m + 12, "   Myynti-mk");
    put_at(line, m + 27, " Myynti ialv");
    put_at(line, m + 42, "     Kate-mk");
    put_at(line, m + 57, "      Kate-%");
    print_line(line);
    print_line("");
}

void end_page()
{
    siv_prms.function_code = SIV_END_PAGE;
    _p_siv1("", output_kind);
}

void print_seller_targets(const char* period, int count, const seller_sums& acc)
{
#pragma pack(push, 1)
    struct {
        char code[4];
        int32_t month;
    } key{};
#pragma pack(pop)
    // The key is the code followed by the month of the seller's last added record, packed so that
    // its bytes lie without gaps.
    std::memcpy(key.code, acc.code, sizeof key.code);
    key.month = acc.key;
    // PÄIVÄ ends here without a lookup, and so does a seller with no target for the month: the
    // total line then closes the block with its double rule.
    if (std::strcmp(period, "PÄIVÄ") == 0 ||
        engine::keyfind(tq7db::SELLER_MONTH, &key, TQ8_DB_PARAM) != engine::DONE) {
        figure_line("Yhteensä", '-', of(acc), '=');
        return;
    }
    figure_line("Yhteensä", '-', of(acc), ' ');
    sales_target_rec t{};
    engine::recread(&t, TQ8_DB_PARAM);
    const figures target = {t.total, t.net_total, t.net_margin};
    figure_line("Tavoite", ' ', target, ' ');
    // Actual minus target, so a shortfall prints as negative.
    figure_line(
        "Erotus", '-',
        {acc.total() - t.total, acc.net_total() - t.net_total, acc.net_margin() - t.net_margin},
        '=');
    print_line("");
    print_line("");
    const bool by_month = std::strcmp(period, "VUOSI") == 0;
    const int n = by_month ? 12 : 25;
    // The division comes first and drops its remainder: 100000 over 3 records gives 33333, and
    // times 25 that is 833325. count cannot be 0, as both calls are made only after a record has
    // been counted.
    const figures average = {acc.total() / count * n, acc.net_total() / count * n,
                             acc.net_margin() / count * n};
    figure_line(by_month ? "ka. 12 kk" : "ka. 25 pv", ' ', average, ' ');
    figure_line("Tavoite", ' ', target, ' ');
    figure_line("Erotus", '-',
                {average.total - t.total, average.net_total - t.net_total,
                 average.net_margin - t.net_margin},
                '=');
    // seller_page_room
    if (siv_prms.lines_left > 12) {
        for (int i = 0; i < 4; ++i)
            print_line("");
    } else {
        end_page();
    }
}

void list_seller_totals(const char* period, int32_t start, int32_t end)
{
    const bool by_month = std::strcmp(period, "VUOSI") == 0;
    seller_sums seller, month;
    int previous_month = -1;
    int count = 0;
    char previous_code[4] = {};
    for (int16_t st = engine::keyfirst(tq9db::SELLER_DAY, TQ8_DB_KUM); st == engine::DONE;
         st = engine::keynext(tq9db::SELLER_DAY, TQ8_DB_KUM)) {
        seller_total_rec r{};
        engine::recread(&r, TQ8_DB_KUM);
        if (r.total_date < start || r.total_date > end)
            continue;
        // The count test keeps the first accepted record, compared with the empty code, from
        // closing a seller that never began.
        if (std::strncmp(r.seller_code, previous_code, sizeof previous_code) != 0 && count > 0) {
            if (by_month) {
                record_line(month);
                month = seller_sums{};
                // Back to "no month pending", so the new seller's first record does not print an
                // empty month line.
                previous_month = -1;
            }
            print_seller_targets(period, count, seller);
            seller = seller_sums{};
            end_page();
            count = 0;
        }
        if (count == 0)
            seller_head(r);
        ++count;
        if (by_month) {
            int this_month = month_of(r.total_date);
            // A month is printed only when the next one begins: the first April record releases
            // the March line, and is then added to the emptied sum.
            if (this_month != previous_month && previous_month > 0) {
                record_line(month);
                month = seller_sums{};
            }
            add_seller_record(month, r);
            previous_month = this_month;
        } else {
            record_line(one_record(r));
        }
        add_seller_record(seller, r);
        std::memcpy(previous_code, r.seller_code, sizeof previous_code);
    }
    // The last seller has no successor to trigger the closing, so it is done here; with no record
    // in the range nothing is printed.
    if (count > 0) {
        if (by_month)
            record_line(month);
        print_seller_targets(period, count, seller);
    }
}

}  // namespace

int sellers_cumulative_sales(int, const char* list, const char* period, const char* device,
                             const char* start_text, const char* end_text)
{
    if (kassa_prms(list, period, device, tq8.choices, &output_kind) != 0)
        return 0;
    if (!start_report())
        return 0;
    cumulative_titles("MYYJIEN KUMULAT. MYYNTI", "TQ03", start_text, end_text);
    char start_key[9], end_key[9];
    // The keys are text of eight characters and a terminator; key_day turns them into the numbers
    // compared with total_date.
    date_range_keys(start_text, end_text, start_key, end_key);
    list_seller_totals(period, key_day(start_key), key_day(end_key));
    print_check_footer(0);
    finish_report();
    return 0;
}
