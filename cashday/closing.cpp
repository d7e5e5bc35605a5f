// Closing the open cash day: the form tq82_fm and storing the closing.
#include <cstdio>
#include <cstring>

#include "common/dbfunc.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "cashday/cashday_internal.h"
#include "databases/tq1db.h"
#include "databases/tq1db_access.h"

// Must run before close_form_defaults: the memset covers the whole struct and would wipe the date,
// float and voucher filled in there.
int clear_closing_form(kit::Form*, cashday_form_data* data)
{
    std::memset(data, 0, sizeof *data);
    std::strcpy(data->seller_code, "0");
    return 1;
}

int close_form_defaults(kit::Form*, cashday_form_data* data)
{
    // day_buffer must already hold the open day; bc00_sulku reads the record into it before the
    // form is loaded.
    cashday::date_text(data->date_text, day_buffer.kassapaiva);
    data->opening_float = day_buffer.opening_float;
    data->voucher = day_buffer.last_voucher;
    return 1;
}

// Stamps who closed the day and when, then moves the record from SYS_PVM_2 to SYS_PVM_3. Of the
// form's values only the two codes go into the record.
int sulje_paiva(cashday_form_data* data)
{
    char line[100];
    std::snprintf(line, sizeof line,
                  "Kassapäivää %s ei suljettu, tietoja ei tallennettu. Paina <enter>",
                  data->date_text);
    char what[40];
    std::snprintf(what, sizeof what, "kassapäivän %s sulkeminen", data->date_text);
    return cashday::store_day_change("sulje_paiva", line, what, [data] {
        // The form has run since bc00_sulku found the day, so the day is made current again from
        // the saved address before it is written and moved.
        engine::crset(&current_day_address, tq1db::DB_KASSA);
        dd_check(0, "sulje_paiva/crset(mpv)");
        cashday::copy_code(day_buffer.closed_by, data->seller_code);
        day_buffer.closed_date = kit::today();
        day_buffer.closed_time = cashday::time_hhmm();
        cashday::copy_code(day_buffer.cashier_code, data->cashier_code);
        engine::recwrite(&day_buffer, tq1db::DB_KASSA);
        dd_check(0, "sulje_paiva/recwrite(mpv)");
        // find_open_day_record searches SYS_PVM_2, so leaving that set is what ends the open day.
        // avaa_paiva takes a reopened day out of SYS_PVM_3 again.
        engine::discon(tq1db::SYS_PVM_2, tq1db::DB_KASSA);
        dd_check(1, "sulje_paiva/discon(sys_pvm_2)");
        engine::connect(tq1db::SYS_PVM_3, tq1db::DB_KASSA);
        dd_check(0, "sulje_paiva/connect(sys_pvm_3)");
    });
}

int bc00_sulku(kit::Menu*)
{
    if (cashday::find_open_day_record() != 0) {
        kit::error_show("Ei avointa kassapäivää, paina <enter>", true, true);
        return 1;
    }
    engine::recread(&day_buffer, tq1db::DB_KASSA);
    engine::crget(&current_day_address, tq1db::DB_KASSA);
    engine::setor(tq1db::PVM_MYY, tq1db::DB_KASSA);

    cashday_form_data& data = cashday::form_data;
    kit::Form* form = nullptr;
    if (!init_tq82_fm(&form, &data, cashday::sellers()))
        return 1;
    clear_closing_form(form, &data);
    close_form_defaults(form, &data);
    int end = kit::form_run(form);
    kit::form_free(form);

    // Any other end of the form stores nothing and the day stays open. A failed sulje_paiva has
    // already told the user.
    if (end == kit::AC_EXIT && sulje_paiva(&data)) {
        char line[80];
        std::snprintf(line, sizeof line, "Kassapäivä %s suljettu...", data.date_text);
        kit::message_timed(line, 150);
    }
    return 1;
}
