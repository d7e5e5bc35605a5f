/*
 * Receives a customer's payment on an earlier sale and stores it as a transaction of its own.
 * bc00_suoritus loads the form over the shared payment_form, sets defaults, runs it and posts the
 * result. During the form, EF_suorit_nro proposes the amount still open on the chosen sale, and
 * VAL_tq11_fm checks the whole form again on acceptance. post_payment then stores the payment
 * header and raises the paid total of the sale in the same posting. init_tq11_fm must succeed
 * before clear_payment_form, which uses the payment_form_region it sets.
 */
#include "common/strings.h"
#include "till/payment_form.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/dbfunc.h"
#include "common/views.h"
#include "databases/tq1db_access.h"
#include "engine/db.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "till/actions.h"
#include "till/names.h"
#include "till/payment_rows.h"
#include "till/posting_steps.h"
#include "till/print/print_documents.h"
#include "till/print/receipt.h"
#include "till/sale_lines.h"
#include "till/startup.h"

tq11_buffer payment_form;

namespace {

const char kDate[] = "DD.MM.YYYY";

// The layout of tq11_buffer: the data's members, then the rows.
const kit::Layout* tq11_layout()
{
    // Static, because the layout below keeps a pointer into this vector; it is built once and must
    // not change size afterwards.
    static const std::vector<kit::Member> members = [] {
        const kit::Layout& d = payment_form_data_layout;
        std::vector<kit::Member> m(d.members, d.members + d.count);
        // The rows become one repeated member, PAYMENT_ROWS elements of payment_row with a layout
        // of their own, placed by offsetof after the data.
        m.push_back({"payments", offsetof(tq11_buffer, payments), kit::Type::Text,
                     sizeof(payment_row), PAYMENT_ROWS, sizeof(payment_row), &payment_row_layout});
        return m;
    }();
    static const kit::Layout layout{"tq11_buffer", sizeof(tq11_buffer), members.data(),
                                    members.size()};
    return &layout;
}

int32_t date_or(const char* text, int32_t fallback)
{
    int32_t date = 0;
    return date_to_long(text, &date, kDate) ? date : fallback;
}

// A target must be a sale; a number no header has, and 0, pass.
int check_target(int32_t voucher)
{
    myy sale;
    int32_t dba = 0;
    // The lookup comes first in the condition, so sale is read only when it was filled.
    if (dd_find_myynti_kassa1db(voucher, &sale, &dba, tq1db::DB_KASSA) != engine::DONE ||
        sale.myynti_tapahtuma == tq1db::T_SALE)
        return 1;
    kit::error_show("Suorituksen pitää kohdistua myyntitapahtumaan.   ESC=Keskeytä", true, false);
    return 0;
}

int check_payment_date(const char* text)
{
    int32_t date = 0;
    if (date_to_long(text, &date, kDate))
        return 1;
    kit::error_show("Virheellinen päiväys -- anna suorituspäivä muodossa PP.KK.VVVV", true, false);
    return 0;
}

// What the invoice still has open: its "LASK" slots 2 and 3 less what was
// paid on it.
int64_t open_amount(const myy& sale)
{
    // Summed in 64 bits so that large slots cannot overflow. With 30000 in a "LASK" slot, 5000 in
    // a slot of another kind and 10000 already paid, 20000 stays open. A negative result means
    // that more was paid than invoiced.
    int64_t open = 0;
    for (int i = 1; i < 3; ++i) {
        payment_method_rec m;
        std::memset(&m, 0, sizeof m);
        // A slot whose code is not a known payment method adds nothing.
        if (dd_find_payment_method(sale.slot[i].method_code, &m) != engine::DONE)
            continue;
        // The stored kind may fill its field without a NUL, so it is compared from a copy one byte
        // longer.
        char kind[sizeof m.method_kind + 1] = {};
        std::memcpy(kind, m.method_kind, sizeof m.method_kind);
        if (std::strcmp(kind, "LASK") == 0)
            open += sale.slot[i].amount;
    }
    return open - sale.paid_amount;
}

void warn(const char* text)
{
    kit::error_show(text, true, true);
}

bool payment_rows_empty(kit::Field* region)
{
    // Each amount is tested by itself and not the sum, so rows of 500 and -500 count as filled.
    for (int r = 0; r < PAYMENT_ROWS; ++r)
        if (kit::region_cell_long(region, r, COL_AMOUNT) != 0)
            return false;
    return true;
}

// The sale a payment names, found before the payment is stored: a number
// no header has yet, the payment's own among them, raises nothing (dba 0).
struct payment_target {
    myy sale{};
    int32_t dba = 0;
};

// The target with the amount on its paid total; false when it cannot take
// it (not a sale, or a paid total beyond money).
bool find_target(int32_t voucher, int32_t amount, payment_target* t)
{
    if (voucher == 0 ||
        dd_find_myynti_kassa1db(voucher, &t->sale, &t->dba, tq1db::DB_KASSA) != engine::DONE) {
        t->dba = 0;
        return true;
    }
    // Added in 64 bits and tested before narrowing, so the paid total cannot wrap round. The new
    // total is only in memory here; post_payment writes it.
    int64_t paid = static_cast<int64_t>(t->sale.paid_amount) + amount;
    if (t->sale.myynti_tapahtuma != tq1db::T_SALE || !money_fits(paid))
        return false;
    t->sale.paid_amount = static_cast<int32_t>(paid);
    return true;
}

// The payment's own header first: the invoice is raised only for a payment
// that is there.
bool post_payment(int32_t* address)
{
    const payment_form_data& d = payment_form.data;
    payment_target target;
    // The target is looked up before the payment is stored. Afterwards a cashier who typed the
    // payment's own number would have the payment itself found as the target.
    if (!find_target(d.target_voucher, d.amount, &target))
        return false;
    save_payment(address, &payment_form.data, payment_form.payments);
    if (*address == 0)
        return false;
    // With dba 0 there is no sale to raise and the payment stands alone. Otherwise the sale is
    // written back at the address where it was found, and a failed write makes the whole posting
    // fail.
    return target.dba == 0 || dd_recwrite_kassa1db(tq1db::MYY, &target.sale, tq1db::PVM_MYY,
                                                   &target.dba, tq1db::DB_KASSA) == engine::DONE;
}

}  // namespace

int init_tq11_fm(kit::Form** form, payment_form_data* data, payment_row* rows)
{
    *form = nullptr;
    std::memset(data, 0, sizeof *data);
    kit::reset_error();  // the checks below are of this set-up only
    kit::Library* lib = kit::open_library("tq1.dlb");
    if (lib == nullptr) {
        tell_form_error("%s%s Virhe näyttökirjaston avaamisessa err=%d", "init_tq11_fm");
        return 0;
    }
    // The rows are the block right after the data (tq11_buffer).
    kit::Form* f = kit::load_form(lib, "tq11_fm", data, tq11_layout(), tq1_names, nullptr);
    if (f == nullptr) {
        tell_form_error("%s%s Käyttömuisti ei riitä näytölle! err=%d", "init_tq11_fm");
        kit::close_library(lib);
        return 0;
    }
    kit::item_set_choice(kit::form_item(f, "myyja_koodi"), myyjat_mfp, "*MYYJAT");
    kit::item_set_choice(kit::form_item(f, "kassa_koodi"), myyjat_mfp, "*MYYJAT");
    kit::Field* region = kit::form_item(f, "maksutavat_sr");
    // From here on each failure frees the form as well as the library, since the caller gets no
    // form to free.
    if (region == nullptr) {
        tell_form_error("%s%s Käyttömuisti ei riitä maksutavoille! err=%d", "init_tq11_fm");
        kit::form_free(f);
        kit::close_library(lib);
        return 0;
    }
    kit::region_set_data(region, rows, PAYMENT_ROWS);
    // Row 1 is the cash row: it keeps "KÄTE".
    kit::region_cell_set_option(region, 0, COL_METHOD, kit::OPT_SKIP, true);
    for (int r = 0; r < PAYMENT_ROWS; ++r)
        kit::region_cell_set_choice(region, r, COL_METHOD, maksutavat_mfp, "*MAKSUTAVAT");
    // The region calls above are not checked one by one: an error in them is seen here through
    // kit::error(), which is why it was reset at the start.
    if (kit::error() != 0) {
        tell_form_error("%s%s Havaittu virhe maksutapataulun käsittelyssä! err=%d", "init_tq11_fm");
        kit::form_free(f);
        kit::close_library(lib);
        return 0;
    }
    kit::close_library(lib);
    if (kit::error() != 0) {
        tell_form_error("%s%s Havaittu poistuttaessa virhe! err=%d", "init_tq11_fm");
        kit::fatal("TQ013: ", "Suoritus -nayton initissä virhe");
    }
    // Published only when everything has succeeded, so a failed set-up does not leave a pointer to
    // a freed form here.
    payment_form_region = region;
    *form = f;
    return 1;
}

int clear_payment_form(kit::Form* form, payment_form_data* data, payment_row* rows)
{
    std::memset(data, 0, sizeof *data);
    std::strcpy(data->seller_code, default_seller_code);
    std::strcpy(data->cashier_code, default_cashier_code);
    set_default_payments(rows, payment_form_region);
    // Only the year: "00.00.YYYY" is no date until a sale is found.
    long_to_date(data->sale_date, kit::today(), kDate);
    // Overwrites day and month, the first five characters, and keeps the dot and the year. If no
    // sale is found, save_payment cannot read this as a date and stores 0.
    std::memcpy(data->sale_date, "00.00", 5);
    int32_t voucher = data->voucher;  // a member of a packed struct
    check_open_day(&voucher, data->payment_date);
    data->voucher = voucher;
    // A null form fills the buffers only.
    if (form != nullptr)
        kit::form_redraw(form);
    return 1;
}

int save_payment(int32_t* address, const payment_form_data* data, const payment_row* rows)
{
    myy h;
    std::memset(&h, 0, sizeof h);
    h.myynti_nro = data->voucher;
    h.myynti_tapahtuma = tq1db::T_PAYMENT;
    h.cash_day = date_or(data->payment_date, day_buffer.kassapaiva);
    h.time_hhmm = kit::time_of_day() / 100;
    copy_field(h.seller_code, data->seller_code);
    copy_field(h.cashier_code, data->cashier_code);
    // Row and slot share the index, so an empty row leaves a gap: with rows 1 and 3 filled, slot 2
    // stays zero.
    for (int i = 0; i < PAYMENT_ROWS; ++i) {
        if (rows[i].amount == 0)
            continue;
        copy_field(h.slot[i].method_code, rows[i].method);
        h.slot[i].amount = rows[i].amount;
    }
    h.total = data->amount;
    h.received = data->received;
    h.change_given = data->change;
    h.paid_voucher = data->target_voucher;
    // The two dates fall back differently: an unreadable payment date becomes the open cash day,
    // an unreadable sale date 0.
    h.paid_sale_date = date_or(data->sale_date, 0);
    *address = 0;
    // The status is not passed on; the caller tells success by an address other than 0.
    dd_recwrite_kassa1db(tq1db::MYY, &h, tq1db::PVM_MYY, address, tq1db::DB_KASSA);
    return 0;
}

int VAL_suorit_nro(char*, kit::Field* field, kit::Form*)
{
    return check_target(static_cast<int32_t>(kit::item_long(field)));
}

int EF_suorit_nro(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    myy sale;
    int32_t dba = 0;
    int32_t target = static_cast<int32_t>(kit::form_long(form, "kuitti_nro_viit"));
    // An unknown number is allowed, so the date and amount are left as they are for the cashier to
    // fill in.
    if (dd_find_myynti_kassa1db(target, &sale, &dba, tq1db::DB_KASSA) != engine::DONE)
        return 1;
    char date[12];
    long_to_date(date, sale.cash_day, kDate);
    kit::form_put_text(form, "myynti_pvm_viit", date);
    int64_t open = open_amount(sale);
    // An amount too large for a money field is proposed as 0. A negative one is put in as it is.
    kit::form_put_long(form, "yhteensa_mk", money_fits(open) ? open : 0);
    kit::form_goto(form, "yhteensa_mk");
    // Both cases only warn: the cashier may still enter an amount and go on.
    if (open == 0)
        warn("Varoitus! Laskussa ei ole mitään suoritettavaa, paina [enter]");
    else if (open < 0)
        warn("Varoitus! Lasku on jo ylisuortitettu, paina [enter]");
    return 1;
}

int VAL_suorit_pvm(char* text, kit::Field*, kit::Form*)
{
    return check_payment_date(text);
}

// F10 may come from any field: the checks of those the cursor never
// visited run here. With no payment row filled the amount is paid in cash.
int VAL_tq11_fm(char*, kit::Field*, kit::Form* form)
{
    if (!check_target(static_cast<int32_t>(kit::form_long(form, "kuitti_nro_viit")))) {
        // The cursor goes to the refused field, so that the cashier can correct it at once.
        kit::form_goto(form, "kuitti_nro_viit");
        return 0;
    }
    char date[16] = {};
    kit::form_text(form, "suorit_pvm", date, sizeof date);
    if (!check_payment_date(date)) {
        kit::form_goto(form, "suorit_pvm");
        return 0;
    }
    kit::Field* region = GetMtapaSRPTR();
    // Both the rows and the received sum must be empty. An amount of 12500 then gives 12500 in the
    // cash row and 12500 received. This has to precede the final check, which would otherwise see
    // the payment without any means of paying.
    if (payment_rows_empty(region) && kit::form_long(form, "saatu_mk") == 0) {
        int64_t amount = kit::form_long(form, "yhteensa_mk");
        kit::region_put_cell_long(region, 0, COL_AMOUNT, amount);
        kit::form_put_long(form, "saatu_mk", amount);
    }
    return check_payments_accepted(form);
}

int bc00_suoritus(kit::Menu*)
{
    operation_mode = tq1db::T_PAYMENT;
    kit::Form* form = nullptr;
    if (init_tq11_fm(&form, &payment_form.data, payment_form.payments) == 0)
        return 1;
    clear_payment_form(form, &payment_form.data, payment_form.payments);
    int end = kit::form_run(form);
    kit::form_free(form);
    // The region belonged to the form just freed, so the shared pointer must not outlive it.
    payment_form_region = nullptr;
    const payment_form_data& d = payment_form.data;
    // The data is in payment_form and not in the form, so it can still be read. An accepted form
    // with amount 0 stores and prints nothing.
    if (end != kit::AC_EXIT || d.amount == 0)
        return 1;
    int32_t address = 0;
    if (!run_posting("bc00_suoritus", d.voucher, [&address] { return post_payment(&address); })) {
        tell_not_stored("Suoritusta", d.voucher);
        return 1;
    }
    // Both prints read the stored payment at address, so they wait for the posting to succeed:
    // first the original, then the copy.
    print_documents(OCC_FIRST, address, 0);
    print_documents(OCC_COPY, address, 0);
    return 1;
}
