// The product table tq55_fm: up to 30 products in sort-code order edited on
// one screen and written back in one transaction.
#include <cstdio>
#include <cstring>

#include "common/dbfunc.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "products/tq5.h"

// Bound to the form tq55_fm, while the handlers below also reach its rows directly. The row index
// in the region and in this array must therefore be the same.
product_table_data product_table;

namespace {

// Columns of tuote_sr, in this order.
enum column {
    // These values are passed as column numbers to region_cell_text and region_goto, so a column
    // added in the middle of the form has to be added at the same place here.
    COL_ROW,
    COL_SORT,
    COL_CODE,
    COL_NAME,
    COL_KH,
    COL_ALINMH,
    COL_OVH,
    COL_STOCK,
    COL_EAN,
    COL_CLASS,
    COL_UNIT,
    COL_VAT,
    COL_GROUP,
    COLUMNS
};

constexpr int KEY_BUFFER = 260;

kit::Field* table_region(kit::Form* form)
{
    return kit::form_item(form, "tuote_sr");
}

// Copies the product fields but not the row number or the tag; the caller sets those. A field
// added here must go into product_from_row too, since that one starts from a zeroed record.
void row_from_product(table_row* row, const struct tuote_rec& p)
{
    copy_field(row->LAJITTELUKDI, p.LAJITTELUKDI);
    copy_field(row->tuotekdi, p.tuotekdi);
    copy_field(row->nimike, p.nimike);
    row->KH = p.KH;
    row->alinMH = p.alinMH;
    row->OVH = p.OVH;
    row->varasto_kpl = p.varasto_kpl;
    copy_field(row->EANkoodi, p.EANkoodi);
    copy_field(row->item_class, p.item_class);
    copy_field(row->yksikko, p.yksikko);
    row->vat_flag = p.vat_flag;
    copy_field(row->product_group, p.product_group);
}

void product_from_row(struct tuote_rec* p, const table_row& row)
{
    // Fields the row does not hold become zero rather than keeping values of the product saved
    // before.
    std::memset(p, 0, sizeof *p);
    copy_field(p->LAJITTELUKDI, row.LAJITTELUKDI);
    copy_field(p->tuotekdi, row.tuotekdi);
    copy_field(p->nimike, row.nimike);
    p->KH = row.KH;
    p->alinMH = row.alinMH;
    p->OVH = row.OVH;
    p->varasto_kpl = row.varasto_kpl;
    copy_field(p->EANkoodi, row.EANkoodi);
    copy_field(p->item_class, row.item_class);
    copy_field(p->yksikko, row.yksikko);
    p->vat_flag = row.vat_flag;
    copy_field(p->product_group, row.product_group);
}

void message_restart(const char* text)
{
    kit::message_print("\n");
    kit::message_print(text);
}

// Saves every changed row inside one transaction; the count of rows stored,
// or -1 when the transaction was rolled back.
int save_rows()
{
    kit::message_open();
    kit::message_print("Hetki, talletan tiedot...");
    dd_tx_begin("tuote_rec");
    int stored = 0;
    for (int i = 0; i < TABLE_ROWS; ++i) {
        // The result 0 means stored or deleted; skipped rows give 1 and do not count. A row that
        // fails does not end the loop, as the outcome is decided for the whole transaction.
        if (save_table_row(&product_table.rows[i]) != 0)
            continue;
        ++stored;
        char text[64];
        std::snprintf(text, sizeof text, "Hetki, talletan tiedot (%d) ...", stored);
        message_restart(text);
    }
    bool committed = false;
    // The flag tells whether the transaction was kept. After a rollback the count is worthless, so
    // -1 is returned in its place.
    engine::tx_end(&committed);
    kit::delay(150);
    kit::message_hide();
    return committed ? stored : -1;
}

}  // namespace

// The tag holds two 32-bit numbers: the state in bytes 0 to 3 and the database address in bytes 4
// to 7. State 0 is an untouched row, 1 a changed one. memcpy is used because the bytes need not be
// aligned for an int32_t.
int32_t row_state(const table_row* row)
{
    int32_t v;
    std::memcpy(&v, row->row_tag, 4);
    return v;
}

// Address 0 means that the row has no product in the database yet.
int32_t row_dba(const table_row* row)
{
    int32_t v;
    std::memcpy(&v, row->row_tag + 4, 4);
    return v;
}

void set_row_tag(table_row* row, int32_t state, int32_t dba)
{
    std::memset(row->row_tag, 0, sizeof row->row_tag);
    std::memcpy(row->row_tag, &state, 4);
    std::memcpy(row->row_tag + 4, &dba, 4);
}

// Leaves the address in bytes 4 to 7 alone, so a changed row still knows which product it came
// from.
void set_row_state(table_row* row, int32_t state)
{
    std::memcpy(row->row_tag, &state, 4);
}

// Brings a row to the state of a new product: numbered from 1 (index 0 gives row 1), with default
// group, unit and class, unchanged and without an address. Text typed into it later makes a new
// product.
int clear_table_row(table_row* row, int16_t index)
{
    std::memset(row, 0, sizeof *row);
    row->row_number = static_cast<int16_t>(index + 1);
    copy_field(row->product_group, "0000");
    copy_field(row->yksikko, "kpl");
    copy_field(row->item_class, "MYYN");
    row->vat_flag = 'K';
    set_row_tag(row, 0, 0);
    return 1;
}

// Reads products from the key at or after the text. With fill '\0' the reading stops at the first
// sort code that does not begin with the text: for "12" it takes "123 100 001" and ends at "130
// 100 001". With another fill it goes on until the rows or the products run out.
int fill_product_table(int16_t, int32_t key_field, const char* text, char fill, table_row* rows,
                       int16_t capacity, kit::Field* region)
{
    kit::message_open();
    kit::message_print("Hetki, täytän taulukon...");
    char key[KEY_BUFFER] = {};
    std::snprintf(key, sizeof key, "%s", text);
    int16_t s = engine::keyfind(key_field, key, 0);
    dd_check(2, "keyfind EANKOODI");
    // No key equals the text exactly, so the next key in order is the starting point.
    if (s == engine::NOT_FOUND)
        s = engine::keynext(key_field, 0);
    size_t prefix = std::strlen(text);
    int filled = 0;
    while (s == engine::DONE && filled < TABLE_ROWS && filled < capacity) {
        struct tuote_rec p {};
        engine::recread(&p, 0);
        int32_t at = 0;
        // The address is taken while the cursor is still on the record just read; after keynext it
        // would be that of the next product.
        engine::crget(&at, 0);
        if (fill == '\0' && std::strncmp(p.LAJITTELUKDI, text, prefix) != 0)
            break;
        char note[48];
        std::snprintf(note, sizeof note, "Hetki, täytän taulukon... %d ", filled + 1);
        message_restart(note);
        clear_table_row(&rows[filled], static_cast<int16_t>(filled));
        row_from_product(&rows[filled], p);
        // The tag is set after clear_table_row, which zeroes it. State 0 keeps a row that is
        // merely shown from being saved.
        set_row_tag(&rows[filled], 0, at);
        ++filled;
        s = engine::keynext(key_field, 0);
        dd_check(2, "keynext EANKOODI");
    }
    if (fill == '\0' && filled == TABLE_ROWS)
        kit::error_timed("Taulukko täpötäynnä, tarkenna hakutietoa...", 150);
    // The rows behind the last product are emptied, or products and addresses of an earlier query
    // would stay there and could be saved.
    int data_rows = region ? kit::region_data_rows(region) : TABLE_ROWS;
    for (int i = filled; i < data_rows; ++i)
        clear_table_row(&rows[i], static_cast<int16_t>(i));
    kit::message_hide();
    return 0;
}

int save_table_row(table_row* row)
{
    // An unchanged row is not written; 1 tells save_rows not to count it.
    if (row_state(row) == 0)
        return 1;
    int32_t dba = row_dba(row);
    // Text typed into a cleared row without a code is no product: the till
    // could never sell one with an empty code.
    if (row->tuotekdi[0] == '\0' && dba == 0)
        return 1;
    // The row goes through the global tuote_rec because dd_recwrite takes just an address. The
    // change stamp follows this call, which zeroes the record.
    product_from_row(&tuote_rec, *row);
    int32_t date = 0;
    int16_t time = 0;
    get_change_stamp(tuote_rec.spare_text, &date, &time);
    tuote_rec.changed_date = date;
    tuote_rec.changed_time = time;
    // An emptied code on a product with an address deletes it. With a code, the address chooses
    // between the stored product and, at 0, a new one.
    if (row->tuotekdi[0] == '\0')
        return dd_delete_vrstodb(tq5db::TUOTE_REC, dba, 0);
    return dd_recwrite(dba);
}

// Puts blanks at positions 3 and 7 and cuts trailing white space: "123-456-789" becomes "123 456
// 789", and "123-" becomes "123". Returns the length left, 0 for a blank code. out needs room for
// the whole input and may be the same buffer as in.
int normalise_sort_code(char* out, const char* in)
{
    // strcpy must not be given overlapping strings, so a conversion in place skips it.
    if (out != in)
        std::strcpy(out, in);
    size_t n = std::strlen(out);
    if (n > 3)
        out[3] = ' ';
    if (n > 7)
        out[7] = ' ';
    while (n > 0 && (out[n - 1] == ' ' || out[n - 1] == '\t' || out[n - 1] == '\n'))
        out[--n] = '\0';
    return static_cast<int>(n);
}

// Looks first at the other rows on the screen, whose changes are not in the database yet, and then
// at the database itself. An unchanged or empty cell is accepted without a search. Returns 0 to
// refuse the value.
int check_table_duplicate(kit::Form* form, int32_t key_field, const char* label, int16_t database)
{
    if (kit::form_is_quitting(form))
        return 1;
    kit::Field* cell = kit::form_current_cell(form);
    kit::Field* reg = table_region(form);
    if (cell == nullptr || reg == nullptr || !kit::item_changed(cell))
        return 1;
    char text[KEY_BUFFER];
    kit::item_text(cell, text, sizeof text);
    if (text[0] == '\0')
        return 1;
    int row = kit::region_current_row(reg);
    int col = kit::region_current_col(reg);
    char msg[120];
    for (int i = 0; i < kit::region_data_rows(reg); ++i) {
        if (i == row)
            continue;
        char other[KEY_BUFFER];
        kit::region_cell_text(reg, i, col, other, sizeof other);
        if (std::strcmp(other, text) == 0) {
            // The index starts at 0 but the rows on the screen are numbered from 1, so index 4 is
            // reported as row 5.
            std::snprintf(msg, sizeof msg, "%s on jo käytössä, kts. rivi %d. Vaihto-F3=Alkup.arvo",
                          label, i + 1);
            kit::error_show(msg, true, false);
            return 0;
        }
    }
    // The address of the row goes along because the code may be found on the very product being
    // edited.
    int16_t r = VAL_key_str(0, text, key_field, database, row_dba(&product_table.rows[row]));
    if (r == 3) {
        std::snprintf(msg, sizeof msg, "%s löytyy jo tietokannasta. Vaihto-F3=Alkup.arvo", label);
        kit::error_show(msg, true, false);
        return 0;
    }
    return 1;
}

int tuotetaulu_act(kit::Menu*)
{
    product_action = ACTION_TABLE;
    std::memset(&product_table, 0, sizeof product_table);
    long_to_date(product_table.date, kit::today(), "DD.MM.YYYY");
    copy_field(product_table.hakuavain, "0");
    // A nonzero value turns filling on, so the first query is not limited to sort codes beginning
    // with "0".
    product_table.taytto[0] = 1;
    kit::Form* f = kit::load_form(tq5.lib, "tq55_fm", &product_table, &product_table_data_layout,
                                  tq5_names, tq5.choices);
    if (f == nullptr) {
        char text[80];
        std::snprintf(text, sizeof text, "Muisti ei riitä näytön lataamiseen, err=%d ",
                      kit::error());
        kit::error_show(text, false, true);
        return 1;
    }
    kit::Field* reg = table_region(f);
    kit::region_set_data_rows(reg, TABLE_ROWS);
    // Done before the form runs, so that the empty rows already show their numbers and defaults.
    for (int i = 0; i < TABLE_ROWS; ++i)
        clear_table_row(&product_table.rows[i], static_cast<int16_t>(i));
    int r = kit::form_run(f);
    // The form can go before the saving, because the edited rows live in product_table.
    kit::form_free(f);
    // Only AC_EXIT saves. Leaving in another way and a transaction that was rolled back end in the
    // same message.
    if (r == kit::AC_EXIT && save_rows() >= 0)
        return 1;
    kit::message_timed("Tietoja ei talletettu...", 250);
    return 1;
}

// Runs the query for both search fields, since EF_taytto calls it too. The text and the fill are
// read by name, while the test for a change looks at the cell the cursor is in.
int EF_hakuavain(kit::Form* form)
{
    kit::Field* cell = kit::form_current_cell(form);
    if (kit::form_is_quitting(form) || cell == nullptr || !kit::item_changed(cell))
        return 1;
    char text[16], fill[4];
    kit::form_text(form, "hakuavain", text, sizeof text);
    kit::form_text(form, "taytto", fill, sizeof fill);
    kit::Field* reg = table_region(form);
    fill_product_table(tq5db::TUOTE_REC, tq5db::LAJITTELUKDI, text, fill[0], product_table.rows,
                       TABLE_ROWS, reg);
    kit::region_scroll_to(reg, 0);
    kit::form_redraw(form);
    // Without this the next pass through the field would query again and overwrite rows edited
    // since.
    kit::item_mark_unchanged(cell);
    return 1;
}

int EF_taytto(kit::Form* form)
{
    return EF_hakuavain(form);
}

int ES_tuote_sr(kit::Form* form)
{
    int key = kit::form_last_key(form);
    // F10 and Esc end the whole form, so a reminder to save before a new query has no use there.
    if (key == kit::K_F10 || key == kit::K_ESC)
        return 1;
    for (int i = 0; i < TABLE_ROWS; ++i) {
        if (row_state(&product_table.rows[i]) == 1) {
            kit::beep();
            kit::message_timed(
                "Olet tehnyt muutoksia, talleta ne ennen uutta kyselyä esim F10:llä...", 150);
            // One changed row is enough for the warning. The cursor may still leave the table, as
            // the result is 1 in either case.
            break;
        }
    }
    return 1;
}

int ER_tuote_sr(kit::Form* form)
{
    kit::Field* reg = table_region(form);
    int row = kit::region_current_row(reg);
    if (kit::form_is_quitting(form) || row < 0 || !kit::region_row_changed(reg, row))
        return 1;
    table_row* r = &product_table.rows[row];
    // Marked before the fields are checked, so that a row with an emptied code, which returns
    // early below, is also handled by save_table_row.
    set_row_state(r, 1);
    char text[KEY_BUFFER];
    kit::region_cell_text(reg, row, COL_CODE, text, sizeof text);
    if (text[0] == '\0')
        return 1;  // an emptied code deletes the product
    for (int col : {COL_NAME, COL_EAN, COL_CLASS, COL_UNIT, COL_GROUP}) {
        kit::region_cell_text(reg, row, col, text, sizeof text);
        if (text[0] != '\0')
            continue;
        kit::error_show("Tyhjiä kenttiä ei sallita, paina [enter] ", true, true);
        // The handler returns 1 here too; it is the next action together with region_goto that
        // holds the cursor on the first empty column.
        kit::form_set_next_action(form, kit::AC_SAMEITEM);
        kit::region_goto(reg, row, col);
        return 1;
    }
    return 1;
}

int VAL_tuotekdi_sr(char*, kit::Field*, kit::Form* form)
{
    return check_table_duplicate(form, tq5db::TUOTEKDI, "TUOTEKDI", 0);
}

int VAL_EANkoodi_sr(char*, kit::Field*, kit::Form* form)
{
    return check_table_duplicate(form, tq5db::EANKOODI, "EANKOODI", 0);
}

int VAL_lajkdi_sr(char* text, kit::Field*, kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    char norm[KEY_BUFFER];
    copy_max(norm, text ? text : "", sizeof norm - 1);
    // A code of nothing but blanks counts as empty and is accepted without looking for duplicates.
    if (normalise_sort_code(norm, norm) == 0)
        return 1;
    return check_table_duplicate(form, tq5db::LAJITTELUKDI, "LAJITTELUKDI", 0);
}
