/*
 * Runs the typing of a sale: the seller and cashier codes first, then the sale rows cell by cell.
 * A VAL_ handler refuses a value by showing an error and returning 0, before the EF_ handler of
 * the same cell acts on it. The exit handlers fill sale_form.rows, open or close the row's cells,
 * and call recompute_sale, which works out the line under the cursor and then the sale total.
 * Product data copied into a row's extract stays there, and the posting reads it instead of
 * looking the product up again.
 */
#include "till/sale_lines.h"

#include <cstdio>
#include <cstring>

#include "common/choice.h"
#include "common/dbfunc.h"
#include "common/strings.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "till/sales_form.h"
#include "till/startup.h"
#include "till/totals.h"
#include "databases/tq1db_access.h"

namespace {

// A free line starts its code with a backslash and has no product record, so the lookups pass it
// by and its name is typed by hand.
bool is_free_line(const char* code)
{
    return code[0] == '\\';
}

// Reads the code from the form's item, finds its name in the "*MYYJAT" list and shows it. The code
// buffer must hold 3 bytes; the name is asked for with a width of 30, and the callers give 31
// bytes.
void put_seller_name(kit::Form* form, const char* code_item, const char* name_item, char* code,
                     char* name)
{
    code[0] = '\0';
    kit::form_text(form, code_item, code, 3);
    chon_selitys(myyjat_mfp, "*MYYJAT", code, name, 30);
    kit::form_put_text(form, name_item, name);
}

// The row's line total with its quantity and price as they stand, and the
// sale total that follows, must stay within the money range.
bool row_fits(int row, int64_t quantity, int64_t price)
{
    // The 64-bit product cannot wrap before it is tested: 20 pieces at 60000000 give 1200000000,
    // which is over MONEY_LIMIT and is refused. The line is tested first, then the sale total with
    // this line in it.
    int64_t line = quantity * price;
    if (money_fits(line) && total_fits(sale_sum(row, line)))
        return true;
    kit::error_show("Summa liian suuri", true, false);
    return false;
}

// The product of a row, looked up again by its code; false for an empty
// code, a free line or a code that is not found.
bool row_product(int row, const char* context, struct tuote_rec* product)
{
    // On false the caller must not read the product; check_row relies on && stopping there.
    const char* code = sale_form.rows[row].code;
    if (code[0] == '\0' || is_free_line(code))
        return false;
    int32_t dba = 0;
    int16_t st = dd_find_tuote_varastodb(code, product, &dba, tq1db::DB_VARASTO);
    dd_check(0, context);
    return st == 0;
}

// Class "VKOT" marks a trade-in. Such a row takes money off the sale, so check_row refuses a
// negative quantity and a positive price for it.
bool is_trade_in(const struct tuote_rec& p)
{
    char cls[6];
    copy_field(cls, sizeof cls, p.item_class, sizeof p.item_class);
    return std::strcmp(cls, "VKOT") == 0;
}

// Row index within the whole region, not an index into sale_form that is known to be in range;
// check_row tests it against SALE_ROWS before using it.
int current_row(kit::Field* cell)
{
    return kit::region_current_row(kit::item_region(cell));
}

// Quantity and unit price share one check: a trade-in row refuses the sign
// `wrong_sign` names, and every row stays within the money range.
int check_row(kit::Field* field, kit::Form* form, const char* context,
              bool (*wrong_sign)(const sale_row&), const char* message)
{
    // An untouched cell was accepted earlier, and a form being quit must not be held back by an
    // error.
    if (!kit::item_changed(field) || kit::form_is_quitting(form))
        return 1;
    int r = current_row(field);
    if (r < 0 || r >= SALE_ROWS)
        return 1;
    // The values judged are those in sale_form; the text argument of VAL_kpl and VAL_ahinta is not
    // used.
    const sale_row& row = sale_form.rows[r];
    struct tuote_rec p;
    if (row_product(r, context, &p) && is_trade_in(p) && wrong_sign(row)) {
        kit::error_show(message, true, false);
        return 0;
    }
    return row_fits(r, row.quantity, row.unit_price) ? 1 : 0;
}

// Makes the row a fresh sale of one piece at the price OVH, the same figures VAL_tuotekoodi tested
// for range. The line total is left alone, so recompute_sale has to follow.
void fill_from_product(int r, const struct tuote_rec& p, int32_t dba)
{
    sale_row& row = sale_form.rows[r];
    copy_field(row.name, sizeof row.name, p.nimike, sizeof p.nimike);
    product_extract& x = row.extract;
    // Wiping the extract first leaves nothing of the product the row held before.
    std::memset(&x, 0, sizeof x);
    x.changed = 1;
    // With the address kept here, decrement_stock can go straight to the product's record.
    x.dba = dba;
    copy_field(x.tuotekdi, sizeof x.tuotekdi, p.tuotekdi, sizeof p.tuotekdi);
    copy_field(x.LAJITTELUKDI, sizeof x.LAJITTELUKDI, p.LAJITTELUKDI, sizeof p.LAJITTELUKDI);
    copy_field(x.yksikko, sizeof x.yksikko, p.yksikko, sizeof p.yksikko);
    copy_field(x.product_group, sizeof x.product_group, p.product_group, sizeof p.product_group);
    x.vat_flag = p.vat_flag;
    x.OVH = p.OVH;
    x.alinMH = p.alinMH;
    x.KH = p.KH;
    copy_field(x.item_class, sizeof x.item_class, p.item_class, sizeof p.item_class);
    row.quantity = 1;
    row.unit_price = p.OVH;
}

}  // namespace

// The seller is also entered as the cashier, and the cursor moves on to the first sale cell in
// tq10_fm or to kuitti_nro_viit in tq11_fm. The form's name decides, since both forms share this
// handler.
int EF_myyja_koodi(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    char code[3], name[31];
    put_seller_name(form, "myyja_koodi", "myyja_nimi", code, name);
    const char* fname = kit::form_name(form);
    if (std::strcmp(fname, "tq10_fm") == 0) {
        kit::form_put_text(form, "kassa_koodi", code);
        kit::form_put_text(form, "kassa_nimi", name);
        kit::form_goto(form, "myynti_sr");
        kit::region_goto(kit::form_item(form, "myynti_sr"), 0, 0);
    } else if (std::strcmp(fname, "tq11_fm") == 0) {
        kit::form_put_text(form, "kassa_koodi", code);
        kit::form_put_text(form, "kassa_nimi", name);
        kit::form_goto(form, "kuitti_nro_viit");
    }
    return 1;
}

// Changes the cashier alone, so a cashier other than the seller can be set after EF_myyja_koodi
// copied the seller's code.
int EF_kassa_koodi(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    char code[3], name[31];
    put_seller_name(form, "kassa_koodi", "kassa_nimi", code, name);
    return 1;
}

// EF_tuotekoodi takes these keys away again, before its own quit test, so they are released even
// when the form is being quit.
int BF_tuotekoodi(kit::Form*)
{
    kit::field_event_set(kit::K_F2, pick_by_code_key);
    kit::field_event_set(kit::K_SHIFT_F2, pick_by_ean_key);
    kit::field_event_set(kit::K_CTRL_F2, pick_by_sort_key);
    return 1;
}

// Accepts an empty code and a free line without a lookup. Any other code must be found, and one
// piece at its OVH must fit the money range, because that is what EF_tuotekoodi then puts in the
// row.
int VAL_tuotekoodi(char* text, kit::Field* field, kit::Form*)
{
    if (!kit::item_changed(field))
        return 1;
    if (text[0] == '\0' || is_free_line(text))
        return 1;
    struct tuote_rec p;
    int32_t dba = 0;
    if (dd_find_tuote_varastodb(text, &p, &dba, tq1db::DB_VARASTO) != 0) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "Tuote- tai EAN-koodi '%s' tuntematon, F2=Valintalista",
                      text);
        kit::error_show(msg, true, false);
        return 0;
    }
    return row_fits(current_row(field), 1, p.OVH) ? 1 : 0;
}

// Turns the accepted code into one of three row states: empty, free line or product. It then
// decides where the cursor goes.
int EF_tuotekoodi(kit::Form* form)
{
    // The pick-list keys belong to the code cell only.
    kit::field_event_default(kit::K_F2);
    kit::field_event_default(kit::K_SHIFT_F2);
    kit::field_event_default(kit::K_CTRL_F2);
    if (kit::form_is_quitting(form))
        return 1;
    kit::Field* cell = kit::form_current_cell(form);
    kit::Field* region = kit::item_region(cell);
    int r = kit::region_current_row(region);
    if (r < 0 || r >= SALE_ROWS)
        return 1;
    char code[16];
    kit::region_cell_text(region, r, COL_CODE, code, sizeof code);
    // Only a changed code rebuilds the row; passing through the cell keeps a quantity and price
    // already typed.
    if (kit::item_changed(cell)) {
        if (code[0] == '\0') {
            clear_sale_row(r);
        } else if (is_free_line(code)) {
            // A free line gets its name and quantity by hand. Its price is open too, unless a
            // typed total is in force, which also closes the price of product rows.
            sale_form.rows[r].extract.changed = 1;
            kit::region_cell_set_option(region, r, COL_NAME, kit::OPT_SKIP, false);
            kit::region_cell_set_option(region, r, COL_QUANTITY, kit::OPT_SKIP, false);
            kit::region_cell_set_option(region, r, COL_PRICE, kit::OPT_SKIP,
                                        sale_form.typed_total != 0);
            show_row_zeros(region, r, true);
        } else {
            // Looked up again because the validator kept neither the record nor its address.
            struct tuote_rec p;
            int32_t dba = 0;
            int16_t st = dd_find_tuote_varastodb(code, &p, &dba, tq1db::DB_VARASTO);
            dd_check(0, "EF_tuotekoodi: dd_find_tuote_varastodb()");
            if (st == 0) {
                fill_from_product(r, p, dba);
                kit::region_cell_set_option(region, r, COL_NAME, kit::OPT_SKIP, true);
                kit::region_cell_set_option(region, r, COL_QUANTITY, kit::OPT_SKIP, false);
                kit::region_cell_set_option(region, r, COL_PRICE, kit::OPT_SKIP,
                                            sale_form.typed_total != 0);
                show_row_zeros(region, r, true);
            }
        }
        kit::item_redisplay(region);
        recompute_sale(form);
    }
    // Up on the first row leaves the region backwards. Enter or Down on an empty code, or Down on
    // the last row, leaves it forwards; other keys are left to the form.
    int key = kit::form_last_key(form);
    if (r == 0 && key == kit::K_UP)
        kit::form_goto_prev(form);
    else if (code[0] == '\0' && (key == kit::K_ENTER || key == kit::K_DOWN))
        kit::form_goto_next(form);
    else if (r == SALE_ROWS - 1 && key == kit::K_DOWN)
        kit::form_goto_next(form);
    return 1;
}

// A quantity of 0 passes the sign test; only a trade-in below 0 is refused.
int VAL_kpl(char*, kit::Field* field, kit::Form* form)
{
    return check_row(
        field, form, "VAL_kpl: dd_find_tuote_varastodb()",
        [](const sale_row& row) { return row.quantity < 0; },
        "Vaihtokoneotolla ei voi olla negatiivinen kpl-määrä");
}

// Has no quit test of its own; compute_line_total makes one on tq10_fm.
int EF_kpl(kit::Form* form)
{
    recompute_sale(form);
    return 1;
}

// For a trade-in a price of -50000 or 0 passes and 50000 is refused. Other products may have
// either sign.
int VAL_ahinta(char*, kit::Field* field, kit::Form* form)
{
    return check_row(
        field, form, "VAL_ahinta: dd_find_tuote_varastodb()",
        [](const sale_row& row) { return row.unit_price > 0; },
        "Vaihtokoneoton markkamäärä pitää olla negatiivinen");
}

int EF_ahinta(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    recompute_sale(form);
    kit::Field* region = get_sales_rows_region();
    // The last row has no row below it, so Down or Enter in its price cell moves on to the next
    // item of the form.
    int key = kit::form_last_key(form);
    if (kit::region_current_row(region) == SALE_ROWS - 1 &&
        (key == kit::K_DOWN || key == kit::K_ENTER))
        kit::form_goto_next(form);
    return 1;
}

// Marks the row being left as changed, an empty one too. The mark does not decide what is posted;
// post_sale goes by the code.
int ER_myynti_sr(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    int r = kit::region_current_row(get_sales_rows_region());
    if (r >= 0 && r < SALE_ROWS && sale_form.rows[r].extract.changed != 1)
        sale_form.rows[r].extract.changed = 1;
    return 1;
}

int compute_line_total(int row, kit::Field* region)
{
    // A null tq10_fm counts as not quitting, so the total can be computed without the form loaded.
    if (tq10_fm != nullptr && kit::form_is_quitting(tq10_fm))
        return 1;
    if (row < 0 || row >= SALE_ROWS)
        return 1;
    sale_row& r = sale_form.rows[row];
    // The cast comes before the multiplication, so the product is made in 64 bits and can be
    // compared with the limit.
    int64_t line = static_cast<int64_t>(r.quantity) * r.unit_price;
    // The cells refuse a line out of range; this only keeps the store sound.
    if (!money_fits(line))
        line = line < 0 ? -MONEY_LIMIT : MONEY_LIMIT;
    r.line_total = static_cast<int32_t>(line);
    if (region != nullptr)
        kit::item_redisplay(region);
    return 0;
}

int recompute_sale(kit::Form* form)
{
    kit::Field* region = get_sales_rows_region();
    int cols = kit::region_column_count(region);
    if (cols > 0) {
        // The cell number counts only the cells on screen, so the scroll offset is added. With 5
        // columns, cell 12 is shown row 2, and if the first row shown is 10 the row is 12. The
        // test above keeps a region with no columns from dividing by zero.
        int row = kit::region_cell_number(region) / cols + kit::region_first_shown(region);
        compute_line_total(row, region);
    }
    compute_sale_total(form);
    return 1;
}
