/*
 * Holds the sales form and the data behind it, and runs one sale from an empty form to the stored
 * result. init_tq10_fm binds the form to sale_form, so what is typed lands there and the other
 * till code reads it from there. bc00_sale clears the form, runs it, hands an accepted sale to
 * store_accepted_sale and clears again. Clearing also calls check_open_day, which proposes the
 * next voucher number and ends the program when no day is open.
 */
#include "till/sales_form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/choice.h"
#include "common/dbfunc.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "till/actions.h"
#include "till/names.h"
#include "till/payment_rows.h"
#include "till/startup.h"
#include "till/totals.h"
#include "databases/tq1db_access.h"

sale_form_data sale_form;
kit::Form* tq10_fm = nullptr;
// The kind of transaction in progress; build_sale_header stores it as the header's type, so it
// must be set before a posting.
int16_t operation_mode = 0;
// The payment region GetMtapaSRPTR returns while tq11_fm is the current form.
kit::Field* payment_form_region = nullptr;

namespace {

// Found once in init_tq10_fm and null while the form is not loaded, which the clearing functions
// test for.
kit::Field* sales_rows = nullptr;    // myynti_sr
kit::Field* payment_rows = nullptr;  // maksutavat_sr

void load_error(const char* what)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s%s %s, err=%d", "TQ011: ", "init_tq10_fm", what,
                  kit::error());
    kit::error_show(text, false, true);
}

// Compares in 64 bits, so a caller can pass "last number + 1" without overflow; 2147483647 + 1 is
// held at 2147483647.
int32_t larger(int64_t a, int64_t b)
{
    int64_t m = std::max(a, b);
    return static_cast<int32_t>(std::min<int64_t>(m, INT32_MAX));
}

}  // namespace

// Returns 1 when the form is ready, and 0 after showing the error. The library is closed on each
// path that opened it.
int init_tq10_fm()
{
    std::memset(&sale_form, 0, sizeof sale_form);
    kit::Library* lib = kit::open_library("tq1.dlb");
    if (lib == nullptr) {
        load_error("Virhe näyttökirjaston avaamisessa");
        return 0;
    }
    tq10_fm = kit::load_form(lib, "tq10_fm", &sale_form, &sale_form_data_layout, tq1_names,
                             tq10_clist_mfp);
    if (tq10_fm == nullptr) {
        load_error("Virhe näytön lataamisessa");
        kit::close_library(lib);
        return 0;
    }
    kit::item_set_choice(kit::form_item(tq10_fm, "myyja_koodi"), myyjat_mfp, "*MYYJAT");
    kit::item_set_choice(kit::form_item(tq10_fm, "kassa_koodi"), myyjat_mfp, "*MYYJAT");
    sales_rows = kit::form_item(tq10_fm, "myynti_sr");
    payment_rows = kit::form_item(tq10_fm, "maksutavat_sr");
    for (int r = 0; r < PAYMENT_ROWS; ++r) {
        // Row 1 is the cash row: it keeps "KÄTE".
        if (r == 0)
            kit::region_cell_set_option(payment_rows, 0, COL_METHOD, kit::OPT_SKIP, true);
        kit::region_cell_set_choice(payment_rows, r, COL_METHOD, maksutavat_mfp, "*MAKSUTAVAT");
    }
    kit::close_library(lib);
    return 1;
}

// The two regions are items of the form, so their pointers are dropped together with it.
void release_tq10_fm()
{
    kit::form_free(tq10_fm);
    tq10_fm = nullptr;
    sales_rows = nullptr;
    payment_rows = nullptr;
}

kit::Field* get_sales_rows_region()
{
    return sales_rows;
}

// Lets payment code shared by tq10_fm and tq11_fm work on the rows of whichever is on screen. With
// any other form current, or none, the rows of tq10_fm are returned.
kit::Field* GetMtapaSRPTR()
{
    kit::Form* f = kit::form_current();
    if (f != nullptr && std::strcmp(kit::form_name(f), "tq11_fm") == 0)
        return payment_form_region;
    return payment_rows;
}

void clear_sale_row(int row)
{
    if (row < 0 || row >= SALE_ROWS)
        return;
    // The data is cleared even when the form is not loaded; the cell options below need the
    // region.
    std::memset(&sale_form.rows[row], 0, sizeof sale_form.rows[row]);
    forget_shown_rounding();
    if (sales_rows == nullptr)
        return;
    // The empty-row state: only the code and a free line's name are open.
    kit::region_cell_set_option(sales_rows, row, COL_NAME, kit::OPT_SKIP, false);
    kit::region_cell_set_option(sales_rows, row, COL_QUANTITY, kit::OPT_SKIP, true);
    kit::region_cell_set_option(sales_rows, row, COL_PRICE, kit::OPT_SKIP, true);
    show_row_zeros(sales_rows, row, false);
    kit::item_redisplay(sales_rows);
}

void show_row_zeros(kit::Field* region, int row, bool show)
{
    // An empty row looks empty; a filled row shows its zeros (a typed total
    // shows every unit price as 0).
    for (int col : {COL_QUANTITY, COL_PRICE, COL_LINE_TOTAL})
        kit::region_cell_set_option(region, row, col, kit::OPT_BLANKZERO, !show);
}

// Stops at the end of the table, so a count that is too large does no harm; a negative row is
// passed over by clear_sale_row.
int clear_sale_rows(int first_row, int count)
{
    for (int r = first_row; r < first_row + count && r < SALE_ROWS; ++r)
        clear_sale_row(r);
    return 0;
}

// Empties all payment rows, then names two methods: cash in the first, and in the second the one
// set as "MTAPA2", or "PANK" when the list has no such entry.
int set_default_payments(payment_row* first, kit::Field*)
{
    for (int i = 0; i < PAYMENT_ROWS; ++i) {
        std::memset(first[i].method, 0, sizeof first[i].method);
        first[i].amount = 0;
    }
    std::strcpy(first[0].method, "KÄTE");
    char method[5];
    if (chon_selitys(tq10_clist_mfp, "*OLETUSARVOT", "MTAPA2", method, 4) == 0)
        std::strcpy(first[1].method, method);  // an empty value leaves no method
    else
        std::strcpy(first[1].method, "PANK");
    return 1;
}

// Raises *voucher to the next free number and writes the open day's date as text, which needs 11
// bytes. The number is never lowered below the one passed in.
int check_open_day(int32_t* voucher, char* date_text)
{
    int16_t st = engine::findfm(tq1db::SYS_PVM_2, tq1db::DB_KASSA);
    // No sale may go on without an open day. A negative status means the day could not be read and
    // has its own exit; any other means that no day is open.
    if (st != engine::DONE) {
        kit::clear_screen();
        if (st < 0)
            day_unreadable_exit(st);  // the program ends: nothing to ask
        kit::console_print("\nKassa suljettu tai myyntipäivä avaamatta! Paina <enter>\n");
        dd_check(1, "main/avaus(sys_pvm_2)");
        kit::wait_key();
        till_exit(1);
    }
    mpv day{};
    engine::recread(&day, tq1db::DB_KASSA);
    long_to_date(date_text, day.kassapaiva, "DD.MM.YYYY");
    // The largest of four candidates wins. With 0 passed in, a first voucher of 100, a last of 104
    // and a highest stored sale of 105, they are 0, 100, 105 and 106, and 106 is proposed.
    int32_t v = larger(*voucher, day.first_voucher);
    v = larger(v, static_cast<int64_t>(day.last_voucher) + 1);
    // With no sale stored yet the key search fails, and the day's own numbers decide.
    if (engine::keylast(tq1db::MYYNTI_NRO, tq1db::DB_KASSA) == engine::DONE) {
        myy header{};
        engine::recread(&header, tq1db::DB_KASSA);
        v = larger(v, static_cast<int64_t>(header.myynti_nro) + 1);
    }
    *voucher = v;
    return 1;
}

// Brings the data back to the start of a sale: default seller and cashier, empty rows, default
// payments, today's voucher and VAT rate. The form may be null, which only leaves out the redraw.
int clear_tq10_fm(kit::Form* form, sale_form_data* data)
{
    std::memset(data, 0, sizeof *data);
    std::strcpy(data->seller_code, default_seller_code);
    std::strcpy(data->cashier_code, default_cashier_code);
    clear_sale_rows(0, SALE_ROWS);
    set_default_payments(data->payments, payment_rows);
    if (payment_rows != nullptr)
        kit::region_goto(payment_rows, 0, 0);
    if (sales_rows != nullptr)
        kit::region_goto(sales_rows, 0, 0);
    // The memset left the voucher at 0, so the number comes entirely from the day and the stored
    // sales.
    check_open_day(&data->voucher, data->date_text);
    data->vat_rate = shop_defaults.vat_rate;
    if (form != nullptr)
        kit::form_redraw(form);
    return 1;
}

int BF_tq10_fm(kit::Form*)
{
    return 1;
}

int EF_tq10_fm(kit::Form*)
{
    return 1;
}

// Acceptance checks the payments again: F10 may come from anywhere, also
// after the total changed under payments already typed.
int VAL_tq10_fm(char*, kit::Field*, kit::Form* form)
{
    return check_payments_accepted(form);
}

int bc00_sale(kit::Menu*)
{
    // Set before the form runs, because the posting takes the transaction type from it.
    operation_mode = 1;
    clear_tq10_fm(tq10_fm, &sale_form);
    myy header;
    std::memset(&header, 0, sizeof header);
    int end = kit::form_run(tq10_fm, 0);
    // Any ending other than quitting counts as acceptance. The sale has to be stored here, since
    // the next call empties sale_form.
    if (end != kit::AC_QUIT)
        store_accepted_sale(&header);
    // Clearing after the sale also looks up the voucher number again, so the form shows the one
    // after the sale just stored.
    clear_tq10_fm(tq10_fm, &sale_form);
    kit::cursor_show(false);
    return 1;
}
