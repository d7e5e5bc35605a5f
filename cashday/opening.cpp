// Opening a cash day: the form tq81_fm, its defaults and rules, and storing
// the opened day.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/dbfunc.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "cashday/cashday_internal.h"
#include "databases/tosnro.h"
#include "databases/tq1db.h"

namespace {

// Compared as a YYYYMMDD number: 31.12.1994 is 19941231 and is refused as past. The limit is
// fixed, so a day before today is accepted if it is not yet known.
constexpr int32_t EARLIEST_DAY = 19950101;

// The proposal clear_tq81_fm made; the entry is held against it, not against
// the field, which already holds the entry when the rule runs.
int32_t proposed_voucher = 1;

// tell_date accepts ok and known_day_allowed; the other three send the user back to the date.
enum class date_verdict { ok, known_day_allowed, known_day, in_past, unreadable };

date_verdict judge_date(const char* text, int32_t* date)
{
    if (!date_to_long(text, date, "DD.MM.YYYY"))
        return date_verdict::unreadable;
    int32_t key = *date;
    // The lookup comes before the age test, so a stored day older than EARLIEST_DAY is judged as a
    // known day and the override can let it through.
    if (engine::keyfind(tq1db::KASSAPAIVA, &key, tq1db::DB_KASSA) == 0)
        return cashday::override_allowed() ? date_verdict::known_day_allowed
                                           : date_verdict::known_day;
    return *date >= EARLIEST_DAY ? date_verdict::ok : date_verdict::in_past;
}

// Shows the notice of a verdict; `quiet_when_allowed` skips the notice of a
// known day that the override lets through. 1 accepted, 0 refused.
int tell_date(date_verdict v, const char* text, int32_t date, bool quiet_when_allowed)
{
    char line[120];
    switch (v) {
    case date_verdict::ok: return 1;
    case date_verdict::known_day_allowed:
        // Used when the form is accepted as a whole, so that F10 does not show a notice that needs
        // no correction.
        if (quiet_when_allowed)
            return 1;
        [[fallthrough]];
    case date_verdict::known_day:
        std::snprintf(line, sizeof line, "Kassapäivä %s on ollut jo avoinna, korjaa...", text);
        kit::error_show(line, true, false);
        return v == date_verdict::known_day_allowed ? 1 : 0;
    case date_verdict::unreadable:
        // 31.02. is no day at all, rather than one in the past.
        kit::error_show("Virheellinen päiväys -- anna päiväys muodossa pp.kk.vvvv", true, false);
        return 0;
    case date_verdict::in_past: {
        char shown[16];
        cashday::date_text(shown, date);
        std::snprintf(line, sizeof line, "Kassapäivä %s on menneisyydessä, korjaa ", shown);
        kit::error_show(line, true, false);
        return 0;
    }
    }
    return 0;
}

int tell_voucher(int32_t entry)
{
    // Numbers may be skipped but not reused: with a proposal of 120, the entries 120 and 500 pass
    // and 119 is refused.
    if (proposed_voucher <= entry)
        return 1;
    char line[80];
    std::snprintf(line, sizeof line, "Ens. vapaa tositenro on %ld, ",
                  static_cast<long>(proposed_voucher));
    kit::error_show(line, false, false);
    return 0;
}

// F10 accepts without leaving the fields the cursor never entered: the
// rules are applied again here. The item to go back to, or nullptr.
const char* refused_item(const cashday_form_data& d)
{
    int32_t date = 0;
    // The date is judged before the voucher, so when both are wrong the user is told of the date
    // and returns there first.
    date_verdict v = judge_date(d.date_text, &date);
    if (!tell_date(v, d.date_text, date, true))
        return "kassapaiva";
    if (!tell_voucher(d.voucher))
        return "kuitti_nro";
    return nullptr;
}

}  // namespace

// Takes the larger of two sources, so that neither a lagging file nor a lagging database gives out
// a used number. With 41 in the file and 45 as the highest stored number the result is 46; with 60
// in the file it is 61.
int32_t first_free_voucher()
{
    int32_t file = read_voucher_number_file();
    // A negative result stands for no usable file and starts the count at 1. The sum is made in 64
    // bits because INT32_MAX + 1 would overflow in 32; the return brings it back into range.
    int64_t v = file < 0 ? 1 : int64_t{file} + 1;
    // Moves to the last entry by voucher number, so the record read next carries the highest one.
    int16_t st = engine::keylast(tq1db::MYYNTI_NRO, tq1db::DB_KASSA);
    if (st == 0) {
        myy header;
        engine::recread(&header, tq1db::DB_KASSA);
        if (header.myynti_nro >= v)
            v = int64_t{header.myynti_nro} + 1;
    } else {
        dd_check(2, "clear_tq81_fm: keylast(myynti_nro)");
    }
    return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
}

// Besides filling the form this sets proposed_voucher, against which tell_voucher checks entries,
// so it must run before the form does.
int clear_tq81_fm(kit::Form*, cashday_form_data* data)
{
    std::memset(data, 0, sizeof *data);
    std::strcpy(data->seller_code, "0");
    cashday::date_text(data->date_text, kit::today());
    data->opening_float = cashday::default_float();
    proposed_voucher = first_free_voucher();
    data->voucher = proposed_voucher;
    return 1;
}

int VAL_avaus_pvm(char* text, kit::Field*, kit::Form*)
{
    int32_t date = 0;
    date_verdict v = judge_date(text, &date);
    // Here the notice of a known day is shown even if the override allows it, so the user learns
    // on leaving the field that the day will be reopened.
    return tell_date(v, text, date, false);
}

int VAL_avaus_nro(char*, kit::Field* field, kit::Form*)
{
    int64_t entry = kit::item_long(field);
    // Clamped rather than just cast: 5000000000 would wrap to 705032704 and be judged as another
    // number, but it becomes 2147483647.
    return tell_voucher(static_cast<int32_t>(std::clamp<int64_t>(entry, INT32_MIN, INT32_MAX)));
}

// Expects data that refused_item has accepted. A new date gets a new record; a known date has its
// old record moved from SYS_PVM_3 back to SYS_PVM_2.
int avaa_paiva(cashday_form_data* data)
{
    char line[100];
    std::snprintf(line, sizeof line,
                  "Kassapäivää %s ei avattu, tietoja ei tallennettu. Paina <enter>",
                  data->date_text);
    char what[40];
    std::snprintf(what, sizeof what, "kassapäivän %s avaus", data->date_text);
    return cashday::store_day_change("avaa_paiva", line, what, [data] {
        // Clearing the buffer loses nothing on failure, because store_day_change holds a copy and
        // puts it back.
        std::memset(&day_buffer, 0, sizeof day_buffer);
        int32_t day = 0;
        // The result is not tested, as refused_item has already read the same text as a date. The
        // value also serves as the search key below.
        date_to_long(data->date_text, &day, "DD.MM.YYYY");
        day_buffer.kassapaiva = day;
        day_buffer.opened_date = kit::today();
        cashday::copy_code(day_buffer.opened_by, data->seller_code);
        day_buffer.opening_float = data->opening_float;
        day_buffer.first_voucher = data->voucher;
        day_buffer.opened_time = cashday::time_hhmm();
        cashday::copy_code(day_buffer.cashier_code, data->cashier_code);

        if (engine::keyfind(tq1db::KASSAPAIVA, &day, tq1db::DB_KASSA) == engine::NOT_FOUND) {
            engine::fillnew(tq1db::MPV, &day_buffer, tq1db::DB_KASSA);
        } else {
            // A known day keeps every value it had; the form's are dropped.
            dd_check(0, "avaa_paiva/keyfind(kassapaiva)");
            engine::setmr(tq1db::SYS_PVM_3, tq1db::DB_KASSA);
            dd_check(0, "avaa_paiva/setmr(sys_pvm_3)");
            // The day leaves the set sulje_paiva put it in before it joins the open one, so that
            // it is not in both.
            engine::discon(tq1db::SYS_PVM_3, tq1db::DB_KASSA);
            dd_check(1, "avaa_paiva/discon(sys_pvm_3)");
        }
        // Both branches arrive with the day as current record; being in this set is what makes
        // find_open_day_record see it as open.
        engine::connect(tq1db::SYS_PVM_2, tq1db::DB_KASSA);
        dd_check(0, "avaa_paiva/connect(sys_pvm_2)");
    });
}

int bc00_avaus(kit::Menu*)
{
    // Keeps a second day from being opened while one is open. The record is read first because the
    // message needs its date.
    if (cashday::find_open_day_record() == 0) {
        engine::recread(&day_buffer, tq1db::DB_KASSA);
        char day[16], line[80];
        cashday::date_text(day, day_buffer.kassapaiva);
        std::snprintf(line, sizeof line, "Avoinna on jo kassapäivä %s, paina <enter>", day);
        kit::error_show(line, true, true);
        return 1;
    }
    cashday_form_data& data = cashday::form_data;
    kit::Form* form = nullptr;
    if (!init_tq81_fm(&form, &data, cashday::sellers()))
        return 1;
    clear_tq81_fm(form, &data);

    const char* start = nullptr;
    // The first round starts at the form's own first field. A refused form is run again at the
    // item refused_item names, with the entries kept in data, until it passes or the user quits.
    for (;;) {
        int end = start ? kit::form_run_at(form, start) : kit::form_run(form);
        if (end == kit::AC_QUIT) {
            kit::form_free(form);
            return 0;
        }
        start = refused_item(data);
        if (!start)
            break;
    }
    kit::form_free(form);

    if (avaa_paiva(&data)) {
        char line[80];
        std::snprintf(line, sizeof line, "Kassapäivä %s avattu...", data.date_text);
        kit::message_timed(line, 150);
    }
    return 1;
}
