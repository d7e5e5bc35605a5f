// The line routines every report of tq8 prints with: texts placed by column,
// the statement line with its rules and the check footer.
#include <cstdio>

#include "common/siv.h"
#include "common/strings.h"
#include "common/viewer.h"
#include "common/views.h"
#include "reports/statement.h"
#include "reports/tq8.h"

// Builds report lines by column in a caller's buffer and sends them to _p_siv1. What a call of
// _p_siv1 does depends on siv_prms.function_code, which is shared, so it is set again just before
// each call. A report runs start_report, then the printing routines, then finish_report. The
// output kind, margin and row length must be in place before that.
char output_kind = 'N';
short statement_continues = 0;

namespace {

constexpr const char* MONEY = "#.###.###@##";

}  // namespace

void put_at(char* line, int column, const char* text)
{
    // A left margin from the choice file never writes past the line buffer.
    if (column > SIV_MAX_ROW)
        column = SIV_MAX_ROW;
    char tail[SIV_LINE];
    // The text is cut to what is left of the row: at column 10 it may have SIV_MAX_ROW - 10
    // characters. A negative column counts as 0 here.
    copy_max(tail, text, SIV_MAX_ROW - (column < 0 ? 0 : column));
    append_at_column(line, column, tail);
}

void put_count(char* line, int column, long long value)
{
    // Without printf: the lists print one or two a line.
    unsigned long long a = value < 0 ? 0 - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    char text[24];
    // Filled from the end backwards: the digits, a sign or a space, then spaces up to five
    // characters. 42 gives "   42" and -7 gives "   -7"; 12345 takes six with its leading space.
    char* p = text + sizeof text - 1;
    *p = '\0';
    do {
        *--p = static_cast<char>('0' + a % 10);
        a /= 10;
    } while (a != 0);
    *--p = value < 0 ? '-' : ' ';
    while (text + sizeof text - 1 - p < 5)
        *--p = ' ';
    put_at(line, column, p);
}

void report_titles(const char* name, const char* code)
{
    // Emptied first so that nothing from an earlier report stays. A report sets its other titles
    // after this call.
    for (char* t : {siv_prms.titles[0], siv_prms.titles[1], siv_prms.titles[2], siv_prms.titles[3],
                    siv_prms.titles[4], siv_prms.headings[0]})
        t[0] = '\0';
    put_at(siv_prms.titles[0], siv_prms.left_margin, tq8.company.shop_name);
    put_at(siv_prms.titles[0], 45, name);
    put_at(siv_prms.titles[0], siv_prms.row_length - 10, code);
}

void print_line(const char* line)
{
    siv_prms.function_code = SIV_PRINT;
    _p_siv1(line, output_kind);
}

bool start_report()
{
    siv_prms.function_code = SIV_INIT;
    if (_p_siv1("", output_kind) == SIV_OK)
        return true;
    finish_report(false);
    return false;
}

void finish_report(bool show_last)
{
    if (show_last) {
        siv_prms.function_code = SIV_FLUSH_HOLD;
        _p_siv1("", output_kind);
        if (output_kind == 'N')
            SIV_nayta_sivu();
    }
    // The output is closed in phase 1 alone, so this can also be called when start_report has
    // failed.
    if (siv_prms.phase == 1) {
        siv_prms.function_code = SIV_CLOSE;
        _p_siv1("", output_kind);
    }
}

void print_rule(const char* rule)
{
    char line[SIV_LINE] = "";
    put_at(line, siv_prms.left_margin + 35, rule);
    print_line(line);
}

int format_statement_line(int rule_before, int rule_after, int money, const char* label,
                          int64_t amount, int64_t count)
{
    const int L = siv_prms.left_margin;
    if (rule_before)
        print_rule("------------");
    char line[SIV_LINE] = "";
    put_at(line, L, label);
    char number[32];
    if (money == 1)
        format_amount(number, amount, MONEY);
    else
        std::snprintf(number, sizeof number, "% 12lld", static_cast<long long>(amount));
    // The number takes 12 columns from L + 35, the width of the rules, so the count at L + 47
    // follows it directly.
    put_at(line, L + 35, number);
    if (money == 1) {
        std::snprintf(number, sizeof number, "% 4lld", static_cast<long long>(count));
        put_at(line, L + 47, number);
    }
    print_line(line);
    if (rule_after) {
        print_rule("============");
        print_line("");
    }
    return 0;
}

int print_check_footer(int16_t flag)
{
    print_line("");
    print_line("");
    char line[SIV_LINE] = "";
    put_at(line, siv_prms.left_margin,
           flag != 0 ? "Havaittu virheitä, ilmoita ohjelman toimittajalle"
                     : "Tarkastettu  ..../....  ............    Hyväksytty  ..../.... ...........");
    print_line(line);
    return 0;
}
