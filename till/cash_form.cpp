/*
 * Takes cash out of the till or puts it back and stores the movement as a transaction header.
 * bc00_otto loads the form over the shared cash_form, fills in the defaults, runs the form and,
 * when it is accepted, stores and prints. While the form runs, the validators VAL_ottopano_mk and
 * VAL_tq12_fm, bound through tq1_names, hold the amount's sign to the chosen direction. The buffer
 * outlives the form, so the posting reads it after the form is freed.
 */
#include "common/strings.h"
#include "till/cash_form.h"

#include <algorithm>
#include <cstring>

#include "common/views.h"
#include "databases/tq1db_access.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "till/actions.h"
#include "till/names.h"
#include "till/posting_steps.h"
#include "till/print/print_documents.h"
#include "till/print/receipt.h"
#include "till/sales_form.h"
#include "till/startup.h"

cash_form_data cash_form;

namespace {

// The amount's sign against the direction: out is below 0, in above.
int check_direction(int64_t direction, int64_t amount)
{
    // An amount of 0 passes in both directions. With direction 0, -5000 penni passes and 5000 is
    // refused; with direction 1 it is the other way round.
    const char* wrong = nullptr;
    if (direction == 0 && amount > 0)
        wrong = "Kassasta oton tulee olla negatiivinen luku";
    else if (direction == 1 && amount < 0)
        wrong = "Kassaan panon tulee olla positiivinen luku";
    if (wrong == nullptr)
        return 1;
    kit::error_show(wrong, true, false);
    return 0;
}

int check_form(kit::Form* form)
{
    return check_direction(kit::form_long(form, "otto_pano"), kit::form_long(form, "yhteensa_mk"));
}

}  // namespace

int init_tq12_fm(kit::Form** form, cash_form_data* data)
{
    *form = nullptr;
    kit::Library* lib = kit::open_library("tq1.dlb");
    if (lib == nullptr) {
        tell_form_error("%s%s Virhe näyttökirjaston avaamisessa, err=%d", "init_tq12_fm");
        return 0;
    }
    kit::Form* f = kit::load_form(lib, "tq12_fm", data, &cash_form_data_layout, tq1_names, nullptr);
    if (f == nullptr) {
        tell_form_error("%s%s Virhe näytön lataamisessa, err=%d", "init_tq12_fm");
        kit::close_library(lib);
        return 0;
    }
    // Both code fields choose from the same seller list.
    kit::item_set_choice(kit::form_item(f, "myyja_koodi"), myyjat_mfp, "*MYYJAT");
    kit::item_set_choice(kit::form_item(f, "kassa_koodi"), myyjat_mfp, "*MYYJAT");
    kit::close_library(lib);
    *form = f;
    return 1;
}

int clear_cash_form(cash_form_data* data)
{
    // The form's buffer is emptied before the defaults, so the voucher handed to check_open_day
    // below starts at 0 and nothing of the previous transfer remains.
    std::memset(data, 0, sizeof *data);
    std::strcpy(data->seller_code, default_seller_code);
    std::strcpy(data->cashier_code, default_cashier_code);
    int32_t voucher = data->voucher;  // a member of a packed struct
    check_open_day(&voucher, data->day_date);
    data->voucher = voucher;
    data->direction = 0;
    return 1;
}

int save_cash_transfer(const cash_form_data* data, int32_t* address)
{
    myy h;
    std::memset(&h, 0, sizeof h);
    h.myynti_nro = data->voucher;
    // The sign alone decides; 0 is cash put in.
    h.myynti_tapahtuma = data->amount < 0 ? tq1db::T_CASH_OUT : tq1db::T_CASH_IN;
    int32_t day = 0;
    // A date text that cannot be read falls back to the day in day_buffer.
    h.cash_day = date_to_long(data->day_date, &day, "DD.MM.YYYY") ? day : day_buffer.kassapaiva;
    h.time_hhmm = kit::time_of_day() / 100;
    copy_field(h.seller_code, data->seller_code);
    copy_field(h.cashier_code, data->cashier_code);
    std::strcpy(h.slot[0].method_code, "KÄTE");
    // Slot and total carry the same signed amount: 5000 penni taken out is -5000 in both.
    h.slot[0].amount = data->amount;
    h.total = data->amount;
    *address = 0;
    dd_recwrite_kassa1db(tq1db::MYY, &h, tq1db::PVM_MYY, address, tq1db::DB_KASSA);
    return 0;
}

int VAL_ottopano_mk(char*, kit::Field*, kit::Form* form)
{
    // Without this a wrong amount would keep the cashier from leaving the form.
    if (kit::form_is_quitting(form))
        return 1;
    return check_form(form);
}

// F10 from the direction after the amount was typed checks the pair again.
int VAL_tq12_fm(char*, kit::Field*, kit::Form* form)
{
    if (check_form(form))
        return 1;
    kit::form_goto(form, "yhteensa_mk");
    return 0;
}

int bc00_otto(kit::Menu*)
{
    operation_mode = tq1db::T_CASH_OUT;
    kit::Form* form = nullptr;
    if (init_tq12_fm(&form, &cash_form) == 0)
        return 1;
    clear_cash_form(&cash_form);
    // The defaults went straight into the buffer and not through the form's fields, so the screen
    // is drawn again.
    kit::form_redraw(form);
    int end = kit::form_run(form);
    kit::form_free(form);
    if (end != kit::AC_EXIT)
        return 1;
    int32_t address = 0;
    // save_cash_transfer returns 0 in either case, so the address is what tells whether the header
    // was stored; 0 makes the posting fail.
    bool stored = run_posting("bc00_otto", cash_form.voucher, [&address] {
        save_cash_transfer(&cash_form, &address);
        return address != 0;
    });
    if (!stored) {
        tell_not_stored("Kassatapahtumaa", cash_form.voucher);
        return 1;
    }
    // Printed only after the posting has succeeded, so that no document exists for a transfer that
    // was not stored.
    print_documents(OCC_FIRST, address, 0);
    return 1;
}
