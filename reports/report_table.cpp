// The reports of the dialog by list code and period.
#include <cstdio>
#include <cstring>

#include "kit/window.h"
#include "reports/period_reports.h"
#include "reports/statement.h"
#include "reports/tq8.h"

namespace {

struct report_entry {
    const char* code;
    report_function by_month;  // the period "KUUKAUSI"
    report_function other;     // any other period
};

// The cash statement, the seller summary and the two cumulative reports.
const report_entry reports[] = {
    {"KASSALAS", cash_statement_range, cash_statement_day},
    {"MYYJAYHD", seller_summary_range, seller_summary_day},
    {"KUMKASSA", cumulative_cash_statement, cumulative_cash_statement},
    {"KUMMYYJA", sellers_cumulative_sales, sellers_cumulative_sales},
};

}  // namespace

void run_report(const report_dialog_data* data)
{
    for (const report_entry& r : reports) {
        if (std::strcmp(data->tlista, r.code) != 0)
            continue;
        report_function run = std::strcmp(data->tjarj, "KUUKAUSI") == 0 ? r.by_month : r.other;
        run(0, data->tlista, data->tjarj, data->tlaite, data->lpszAlkuPvm, data->lpszLoppuPvm);
        return;
    }
    char text[120];
    std::snprintf(text, sizeof text, "%s%s tuntematon listatunnus %s", TQ8_DIALOG_MODULE,
                  "tq80_list", data->tlista);
    show_notice(text);
}
