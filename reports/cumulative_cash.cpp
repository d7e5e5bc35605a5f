// The cumulative cash report KUMULAT. KASSALASKELMA: the stored day figures
// of the cash statements over a period in three passes, a line per day (or
// per month for VUOSI), every listed record checked again.
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>

#include "common/siv.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "reports/period_reports.h"
#include "reports/statement.h"
#include "reports/tq8.h"

namespace {

// Prints the stored day records of a period in three passes, each with its own columns, and ends
// with a footer on the failed balance checks. cumulative_cash_statement sets up the report and
// turns the dates into YYYYMMDD keys; list_pass then walks the records in key order and gathers
// them in kum_sums for the day, month and total lines. Output goes through the shared siv_prms and
// output_kind, so kassa_prms and start_report must succeed before the first line.
constexpr const char* SUM_PICTURE = "########@##";

// An accumulator of KumKassaLask's fields in 64 bits: key YYYYMM00.
struct kum_sums {
    int32_t key = 0;
    // Indexed like the record itself; element 0 would be the key and stays unused.
    int64_t field[31] = {};
};

void add_cumulative_record(kum_sums& acc, const KumKassaLask& r)
{
    // The day is cut off: 19950410 becomes 19950400, which day_or_month_text shows as a month.
    acc.key = r.kum_kl_key / 100 * 100;
    // The record's 31 counts, read by their place (field i is f[i]).
    int32_t f[31];
    // Guards the copy below: the key must be the first field, and 31 counts must not reach past
    // the record.
    static_assert(offsetof(KumKassaLask, kum_kl_key) == 0 && sizeof f <= sizeof r);
    std::memcpy(f, &r, sizeof f);
    // Starts at 1 because f[0] is the key, which must not be summed.
    for (int i = 1; i < 31; ++i)
        acc.field[i] += f[i];
}

// The fields of each pass by their place in the record.
const int pass_fields[3][5] = {
    {25, 23, 10, 24, 6},   // kateinen_shekit, kortti, luotto, lahjak_maksut, pankkiin
    {15, 13, 19, 17, 26},  // suoritukset, otot, vk_myynti, vk_ostot, netto_myy
    {21, -1, -1, -1, -1},  // lahjak_myynti
};
// These checks tie the place numbers to the record: place 25 must be byte offset 100. A field
// moved in KumKassaLask stops the build instead of printing under the wrong title.
static_assert(offsetof(KumKassaLask, kateinen_shekit_mk) == 25 * 4);
static_assert(offsetof(KumKassaLask, kortti_mk) == 23 * 4);
static_assert(offsetof(KumKassaLask, luotto_mk) == 10 * 4);
static_assert(offsetof(KumKassaLask, lahjak_maksut_mk) == 24 * 4);
static_assert(offsetof(KumKassaLask, pankkiin_mk) == 6 * 4);
static_assert(offsetof(KumKassaLask, suoritukset_mk) == 15 * 4);
static_assert(offsetof(KumKassaLask, otot_mk) == 13 * 4);
static_assert(offsetof(KumKassaLask, vk_myynti_mk) == 19 * 4);
static_assert(offsetof(KumKassaLask, vk_ostot_mk) == 17 * 4);
static_assert(offsetof(KumKassaLask, netto_myy_mk) == 26 * 4);
static_assert(offsetof(KumKassaLask, lahjak_myynti_mk) == 21 * 4);

// Pass counts from 1. Column c starts at 15 + 12 * c, so 15, 27, 39, 51 and 63; a place of -1
// leaves its column blank.
void amounts(char* line, int pass, const kum_sums& acc)
{
    for (int c = 0; c < 5; ++c) {
        int f = pass_fields[pass - 1][c];
        if (f < 0)
            continue;
        char text[20];
        format_amount(text, acc.field[f], SUM_PICTURE);
        put_at(line, 15 + 12 * c, text);
    }
}

void column_titles(int pass)
{
    static const char* const titles[3][2][6] = {
        {{"  pvm ", " Käteistä", "  Pankki-", " Luotolla", "  Lahjak.", "  Viety  "},
         {"      ", " Shekkejä", " kortteja", "        ", "  maksut  ", " pankkiin"}},
        {{"  pvm ", "  Saadut ", "   Otot  ", "  V-kone-", "  V-kone-", "  Netto- "},
         {"      ", "  suorit.", " kassasta", "  myynti ", "   ostot ", "  myynti "}},
        {{"  pvm ", " Lahjak."}, {"      ", " myynti "}},
    };
    char line[SIV_LINE];
    if (pass == 3) {
        print_line("");
        print_line("");
    }
    for (auto& t : titles[pass - 1]) {
        // Pass 3 fills only two of the six titles and the rest are null pointers, so it needs a
        // format that reads just two.
        if (pass == 3)
            std::snprintf(line, sizeof line, "%5s%8s    %-11s", "", t[0], t[1]);
        else
            std::snprintf(line, sizeof line, "%5s%8s    %-11s %-11s %-11s %-11s %-11s", "", t[0],
                          t[1], t[2], t[3], t[4], t[5]);
        print_line(line);
    }
    print_line("");
}

void day_line(int pass, const kum_sums& acc)
{
    char line[SIV_LINE] = "";
    char date[12];
    day_or_month_text(acc.key, date);
    put_at(line, 5, date);
    amounts(line, pass, acc);
    print_line(line);
}

void total_line(int pass, const kum_sums& acc)
{
    char line[SIV_LINE];
    std::snprintf(line, sizeof line, "%5s%8s  %11s %11s %11s %11s %11s", "", " ", "----------",
                  "----------", "----------", "----------", "----------");
    print_line(line);
    // The buffer still holds the dashes, so it is emptied before the label and the sums are
    // placed.
    line[0] = '\0';
    put_at(line, 5, "Yhteensä:");
    amounts(line, pass, acc);
    print_line(line);
    std::snprintf(line, sizeof line, "%5s%8s  %11s %11s %11s %11s %11s", "", "",
                  "==========", "==========", "==========", "==========", "==========");
    print_line(line);
    // Above 25 lines, pass 1 ends the page and the other passes add nothing; otherwise two blank
    // lines separate the passes.
    if (siv_prms.line_counter > 25) {
        if (pass == 1) {
            siv_prms.function_code = SIV_END_PAGE;
            _p_siv1("", output_kind);
        }
    } else {
        print_line("");
        print_line("");
    }
}

// One pass over the period; the failures of the balance check counted.
void list_pass(int pass, const char* period, int32_t start, int32_t end, int16_t* failures)
{
    const bool by_month = std::strcmp(period, "VUOSI") == 0;
    kum_sums total, month;
    int previous_month = -1;
    bool listed = false;
    int32_t key = start;
    int16_t st = engine::keyfind(tq9db::KUM_KL_KEY, &key, TQ8_DB_KUM);
    // The start day may have no record. The walk then relies on keynext going on from the searched
    // place to the first later key.
    if (st != engine::DONE)
        st = engine::keynext(tq9db::KUM_KL_KEY, TQ8_DB_KUM);
    for (; st == engine::DONE; st = engine::keynext(tq9db::KUM_KL_KEY, TQ8_DB_KUM)) {
        KumKassaLask r{};
        engine::recread(&r, TQ8_DB_KUM);
        if (r.kum_kl_key < start || r.kum_kl_key > end)
            break;
        // Skipped before the check and the titles, so a period without gift card sales prints
        // nothing at all for pass 3.
        if (pass == 3 && r.lahjak_myynti_mk <= 0)
            continue;
        // Counted in each pass that lists the record, so one faulty record adds two, or three when
        // it has gift card sales.
        if (sis_tark_kumkassalask(&r) == 0)
            ++*failures;
        if (!listed)
            column_titles(pass);
        listed = true;
        if (by_month) {
            int this_month = month_of(r.kum_kl_key);
            // A month is printed when the next one begins: after 19950331, the record 19950403
            // first prints 03/1995 and then starts a new sum. The initial -1 keeps the first
            // record from printing an empty month.
            if (this_month != previous_month && previous_month > 0) {
                day_line(pass, month);
                month = kum_sums{};
            }
            previous_month = this_month;
            add_cumulative_record(month, r);
        } else {
            kum_sums one;
            add_cumulative_record(one, r);
            // Puts back the full day that add_cumulative_record cut off; otherwise the line would
            // show 04/1995 instead of the date.
            one.key = r.kum_kl_key;
            day_line(pass, one);
        }
        add_cumulative_record(total, r);
    }
    if (!listed)
        return;
    // No later record closes the last month, so it is printed here.
    if (by_month)
        day_line(pass, month);
    total_line(pass, total);
}

}  // namespace

int32_t key_day(const char* key)
{
    return static_cast<int32_t>(std::strtol(key, nullptr, 10));
}

// Both key buffers need 9 bytes, eight digits and the terminator: "10.04.1995" gives "19950410".
int date_range_keys(const char* start_text, const char* end_text, char* start_key, char* end_key)
{
    int32_t start = 0, end = 0;
    date_to_long(start_text, &start, "DD.MM.YYYY");
    date_to_long(end_text, &end, "DD.MM.YYYY");
    std::snprintf(start_key, 9, "%08d", static_cast<int>(start));
    std::snprintf(end_key, 9, "%08d", static_cast<int>(end));
    return 0;
}

// A day part of 00 marks a month sum: 19950400 gives "04/1995". The out buffer needs 12 bytes.
void day_or_month_text(int32_t key, char* out)
{
    if (key % 100 == 0)
        std::snprintf(out, 12, "%02d/%04d", static_cast<int>(key / 100 % 100),
                      static_cast<int>(key / 10000));
    else
        long_to_date(out, key, "DD.MM.YYYY");
}

// Converts to text and back so that a day which does not parse as a date gives -1; 19950410 gives
// 4.
int month_of(int32_t day)
{
    char text[11] = {};
    long_to_date(text, day, "DD.MM.YYYY");
    int32_t parsed = 0;
    if (date_to_long(text, &parsed, "DD.MM.YYYY") != 1)
        return -1;
    return parsed / 100 % 100;
}

void cumulative_titles(const char* title, const char* code, const char* start_text,
                       const char* end_text)
{
    report_titles(title, code);
    put_at(siv_prms.titles[1], 45, start_text);
    // The span goes over the start date at the same column, so a period of one day shows a single
    // date.
    if (std::strcmp(start_text, end_text) != 0) {
        char span[SIV_LINE];
        std::snprintf(span, sizeof span, "%s - %s", start_text, end_text);
        put_at(siv_prms.titles[1], 45, span);
    }
    char today[11] = {};
    long_to_date(today, kit::today(), "DD.MM.YYYY");
    put_at(siv_prms.titles[3], 45, today);
}

int cumulative_cash_statement(int, const char* list, const char* period, const char* device,
                              const char* start_text, const char* end_text)
{
    // Returns 0 here too, so the caller can't tell a report that was not started from a finished
    // one.
    if (kassa_prms(list, period, device, tq8.choices, &output_kind) != 0)
        return 0;
    if (!start_report())
        return 0;
    cumulative_titles("KUMULAT. KASSALASKELMA", "TQ04", start_text, end_text);
    char start_key[9], end_key[9];
    date_range_keys(start_text, end_text, start_key, end_key);
    const int32_t start = key_day(start_key), end = key_day(end_key);
    int16_t failures = 0;
    for (int pass = 1; pass <= 3; ++pass)
        list_pass(pass, period, start, end, &failures);
    print_check_footer(failures);
    finish_report();
    return 0;
}
