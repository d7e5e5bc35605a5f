// Day-by-day reports over a range of cash days, and the cash statements of
// a month one after the other on the same output.
#include <cstdio>
#include <string_view>

#include "common/siv.h"
#include "common/views.h"
#include "databases/tq1db.h"
#include "engine/db.h"
#include "kit/keys.h"
#include "reports/statement.h"
#include "reports/tq8.h"

int walk_cash_days(const char* device, const char* start_text, const char* end_text,
                   short* continues, const day_report& report)
{
    int32_t start = 0, end = 0;
    date_to_long(start_text, &start, "DD.MM.YYYY");
    date_to_long(end_text, &end, "DD.MM.YYYY");
    int16_t st = engine::keyfind(tq1db::KASSAPAIVA, &start, TQ8_DB_KASSA);
    if (st != engine::DONE)
        st = engine::keynext(tq1db::KASSAPAIVA, TQ8_DB_KASSA);
    mpv d{};
    if (st == engine::DONE)
        st = engine::recread(&d, TQ8_DB_KASSA);
    while (st == engine::DONE && d.kassapaiva <= end) {
        char day_text[11] = {};
        long_to_date(day_text, d.kassapaiva, "DD.MM.YYYY");
        if (engine::ismember(tq1db::SYS_PVM_2, TQ8_DB_KASSA) == 0) {
            char text[100];
            std::snprintf(text, sizeof text,
                          "Sulje ensin raportoitava kassapäivä %s (Esc=Keskeytä)", day_text);
            int key = show_notice(text);
            if (tq8.day_override_flag != 1 || key == kit::K_ESC)
                break;
        }
        engine::recread(&d, TQ8_DB_KASSA);
        for (int32_t set : {tq1db::PVM_MYY, tq1db::PVM_TUO, tq1db::PVM_ERI})
            engine::setor(set, TQ8_DB_KASSA);
        int printed = report(day_text);
        // An output the user gave up is not chosen again for the later days.
        if (printed == STATEMENT_NO_OUTPUT)
            break;
        if (printed == STATEMENT_PRINTED && std::string_view(device) != "NÄYTTÖ") {
            *continues = 1;
            siv_prms.open_code = 1;
        }
        st = engine::keynext(tq1db::KASSAPAIVA, TQ8_DB_KASSA);
        if (st == engine::DONE)
            st = engine::recread(&d, TQ8_DB_KASSA);
    }
    *continues = 0;
    // Later reports of the run start their output anew.
    siv_prms.open_code = 0;
    return 0;
}

int cash_statement_range(int, const char* list, const char* period, const char* device,
                         const char* start_text, const char* end_text)
{
    return walk_cash_days(
        device, start_text, end_text, &statement_continues,
        [&](const char* day_text) { return print_statement_day(list, period, device, day_text); });
}
