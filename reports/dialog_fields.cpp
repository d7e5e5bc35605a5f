// The field handlers of tq80_fm: names of the codes, the period rules and
// the start date checks.
#include <cstdio>
#include <cstring>

#include "common/siv_layout.h"
#include "common/views.h"
#include "databases/tq1db.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "reports/tq8.h"

namespace {

// Keeps the dialog's fields in step while the user edits them. The EF_ handlers look up the name
// of a code or, through set_period_dates, turn the start date and the period into a start and an
// end; they return 1. The VAL_ handlers return 0 with a message when start_date_refusal finds
// fault with the start date. The handlers work on the form's texts rather than on the dialog's
// struct, and dates are compared as numbers YYYYMMDD.
constexpr int32_t EARLIEST_START = 19930101;

// A field's text by name ("" when the form lacks it).
struct field_text {
    char text[40] = {};
    // The text is copied once, so a later form_put_text does not show in it.
    field_text(kit::Form* form, const char* name) { kit::form_text(form, name, text, sizeof text); }
};

bool idle(kit::Form* form)
{
    return form == nullptr || kit::form_is_quitting(form);
}

bool current_changed(kit::Form* form)
{
    return kit::item_changed(kit::form_current_cell(form));
}

// 2024 and 2000 are leap years; 1900 and 2023 are not.
bool leap(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The last valid day of the month (February 29 in leap years).
int32_t last_day(int32_t year, int32_t month)
{
    // The month is the index, so it must be 1 to 12.
    static const int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[month - 1] + (month == 2 && leap(year) ? 1 : 0);
}

void put_date(kit::Form* form, const char* name, int32_t ymd)
{
    char text[16] = {};
    long_to_date(text, ymd, "DD.MM.YYYY");
    kit::form_put_text(form, name, text);
}

}  // namespace

// KUUKAUSI and VUOSI work the end date out from the start, so the field is skipped for them and
// open for PÄIVÄ. It has to run again whenever the period changes.
void set_end_date_option(kit::Form* form)
{
    field_text period(form, "tjarj");
    if (kit::Field* end = kit::form_item(form, "lpszLoppuPvm"))
        kit::item_set_option(end, kit::OPT_SKIP, std::strcmp(period.text, "PÄIVÄ") != 0);
}

// With the start 15.02.2024, KUUKAUSI gives 01.02.2024 to 29.02.2024. PÄIVÄ copies the start text
// as it stands, valid or not. For the other periods an unreadable start leaves both dates alone,
// which also keeps last_day from getting month 0.
int set_period_dates(kit::Form* form)
{
    field_text period(form, "tjarj");
    field_text start_text(form, "lpszAlkuPvm");
    int32_t start = 0;
    bool dated = date_to_long(start_text.text, &start, "DD.MM.YYYY") == 1;
    int32_t year = start / 10000, month = start / 100 % 100;
    if (std::strcmp(period.text, "PÄIVÄ") == 0) {
        kit::form_put_text(form, "lpszLoppuPvm", start_text.text);
    } else if (dated && std::strcmp(period.text, "KUUKAUSI") == 0) {
        put_date(form, "lpszAlkuPvm", year * 10000 + month * 100 + 1);
        put_date(form, "lpszLoppuPvm", year * 10000 + month * 100 + last_day(year, month));
    } else if (dated && std::strcmp(period.text, "VUOSI") == 0) {
        put_date(form, "lpszAlkuPvm", year * 10000 + month * 100 + 1);
        // Twelve months: to the end of the month before, a year later.
        int32_t end_year = month == 1 ? year : year + 1;
        int32_t end_month = month == 1 ? 12 : month - 1;
        put_date(form, "lpszLoppuPvm",
                 end_year * 10000 + end_month * 100 + last_day(end_year, end_month));
    }
    set_end_date_option(form);
    return 1;
}

// Returns null when the date will do, otherwise out with the message in it, so out must live as
// long as the result is used.
const char* start_date_refusal(const char* start, const char* period, const char* list, char* out,
                               size_t size)
{
    int32_t day = -1;
    if (date_to_long(start, &day, "DD.MM.YYYY") != 1) {
        // 31.02. is no day at all, rather than one far in the past.
        kit::beep();
        std::snprintf(out, size, "Virheellinen päiväys -- anna päiväys muodossa pp.kk.vvvv");
        return out;
    }
    const char* why = nullptr;
    bool one_day = std::strcmp(period, "PÄIVÄ") == 0 &&
                   (std::strcmp(list, "KASSALAS") == 0 || std::strcmp(list, "MYYJAYHD") == 0);
    // These two lists print a single cash day, so that day must exist in the database. Other lists
    // and periods take a start date without a cash day.
    if (one_day && engine::keyfind(tq1db::KASSAPAIVA, &day, TQ8_DB_KASSA) != engine::DONE) {
        kit::beep();
        std::snprintf(out, size, "Kassapäivä %s ei löydy ", start);
        why = out;
    }
    // Tested last, so this message replaces the one about a missing cash day. 31.12.1992 is
    // refused and 01.01.1993 passes.
    if (day < EARLIEST_START) {
        kit::beep();
        std::snprintf(out, size, "Kassapäivä %s on kaukana menneisyydessä, korjaa ", start);
        why = out;
    }
    return why;
}

int VAL_lista_pvm(char* text, kit::Field* field, kit::Form* form)
{
    if (idle(form) || !kit::item_changed(field))
        return 1;
    field_text period(form, "tjarj");
    field_text list(form, "tlista");
    char why[120];
    if (start_date_refusal(text, period.text, list.text, why, sizeof why) == nullptr)
        return 1;
    kit::error_show(why, false, false);
    return 0;
}

// Checks the start date even when it was not edited, because a new period or list can rule it out:
// a date without a cash day passes for KUUKAUSI but not for KASSALAS with PÄIVÄ.
int VAL_tq80_fm(char*, kit::Field*, kit::Form* form)
{
    field_text start(form, "lpszAlkuPvm");
    field_text period(form, "tjarj");
    field_text list(form, "tlista");
    char why[120];
    if (start_date_refusal(start.text, period.text, list.text, why, sizeof why) == nullptr)
        return 1;
    kit::error_show(why, false, false);
    kit::form_goto(form, "lpszAlkuPvm");
    return 0;
}

int EF_tlista(kit::Form* form)
{
    if (idle(form))
        return 1;
    field_text code(form, "tlista");
    char name[32] = {};
    siv_list_name(code.text, name, tq8.choices);
    kit::form_put_text(form, "tlista_nimi", name);
    return set_period_dates(form);
}

int EF_tjarj(kit::Form* form)
{
    // An unchanged period stops here, so passing through the field does not work the dates out
    // again.
    if (idle(form) || !current_changed(form))
        return 1;
    field_text code(form, "tjarj");
    char name[32] = {};
    siv_order_name(code.text, name, tq8.choices);
    kit::form_put_text(form, "tjarj_nimi", name);
    return set_period_dates(form);
}

int EF_tlaite(kit::Form* form)
{
    if (idle(form))
        return 1;
    field_text code(form, "tlaite");
    char name[32] = {}, paper[16] = {};
    SIV_laitetunnus(code.text, name, paper, tq8.choices);
    kit::form_put_text(form, "tlaite_nimi", name);
    // Passing through an unchanged device leaves the paper name alone, as the user may have picked
    // another paper.
    if (current_changed(form)) {
        // The device's paper sets the page size; the paper field keeps its code.
        field_text paper_name(form, "tpaperi_nimi");
        siv_paper(paper, paper_name.text, tq8.choices);
        kit::form_put_text(form, "tpaperi_nimi", paper_name.text);
    }
    return 1;
}

int EF_tpaperi(kit::Form* form)
{
    if (idle(form))
        return 1;
    field_text code(form, "tpaperi");
    field_text name(form, "tpaperi_nimi");
    siv_paper(code.text, name.text, tq8.choices);
    kit::form_put_text(form, "tpaperi_nimi", name.text);
    return 1;
}

int EF_lista_pvm(kit::Form* form)
{
    if (idle(form) || !current_changed(form))
        return 1;
    return set_period_dates(form);
}
