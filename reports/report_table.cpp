// The reports of the dialog by list code and period. A report that this
// version does not have yet says so and prints nothing.
#include <cstdio>
#include <cstring>

#include "kit/window.h"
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
    {"MYYJAYHD", nullptr, nullptr},
    {"KUMKASSA", nullptr, nullptr},
    {"KUMMYYJA", nullptr, nullptr},
};

}  // namespace

void run_report(const report_dialog_data* data)
{
    for (const report_entry& r : reports) {
        if (std::strcmp(data->tlista, r.code) != 0)
            continue;
        report_function run = std::strcmp(data->tjarj, "KUUKAUSI") == 0 ? r.by_month : r.other;
        if (run == nullptr) {
            char text[120];
            std::snprintf(text, sizeof text,
                          "%s ei ole vielä käytössä tässä versiossa. Paina <enter>",
                          data->tlista_nimi[0] ? data->tlista_nimi : data->tlista);
            show_notice(text);
            return;
        }
        run(0, data->tlista, data->tjarj, data->tlaite, data->lpszAlkuPvm, data->lpszLoppuPvm);
        return;
    }
    char text[120];
    std::snprintf(text, sizeof text, "%s%s tuntematon listatunnus %s", TQ8_DIALOG_MODULE,
                  "tq80_list", data->tlista);
    show_notice(text);
}
