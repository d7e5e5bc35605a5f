/*
 * Lets the cashier pick a product from a list and puts its code into the current sale row. Each
 * function key calls pick_product with a key number, which chooses the index to search and the
 * order of the list. pick_product places the database on a starting record, and valitse_va_rec
 * reads onward from there, so the search must come first. The keys are unbound while the list is
 * open and bound again afterwards.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "common/strings.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"
#include "till/sale_lines.h"
#include "till/sales_form.h"
#include "databases/tq1db_access.h"

namespace {

constexpr int LIST_ROWS = PICK_ROWS + 2;  // the header, 49 products, one spare
constexpr int LIST_WIDTH = 74;
constexpr int VALUE_SIZE = 72;

// Number 0, and any other number without a case, means the product code index.
int32_t key_field(int key_number)
{
    switch (key_number) {
    case 1: return tq5db::EANKOODI;
    case 3: return tq5db::LAJITTELUKDI;
    default: return tq5db::TUOTEKDI;
    }
}

void unbind_pick_keys()
{
    kit::field_event_set(kit::K_F2, nullptr);
    kit::field_event_set(kit::K_SHIFT_F2, nullptr);
    kit::field_event_set(kit::K_CTRL_F2, nullptr);
}

void bind_pick_keys()
{
    kit::field_event_set(kit::K_F2, pick_by_code_key);
    kit::field_event_set(kit::K_SHIFT_F2, pick_by_ean_key);
    kit::field_event_set(kit::K_CTRL_F2, pick_by_sort_key);
}

}  // namespace

int pick_by_code_key(kit::Form* form)
{
    pick_product(form, 0);
    return 1;
}

int pick_by_ean_key(kit::Form* form)
{
    pick_product(form, 1);
    return 1;
}

int pick_by_sort_key(kit::Form* form)
{
    pick_product(form, 3);
    return 1;
}

int pick_product(kit::Form* form, int key_number)
{
    kit::Field* cell = kit::form_current_cell(form);
    kit::Field* region = kit::item_region(cell);
    int row = kit::region_current_row(region);
    int col = kit::region_current_col(region);
    char typed[32];
    typed[0] = '\0';
    if (cell != nullptr)
        kit::item_text(cell, typed, sizeof typed);
    // Without this, a pick key pressed inside the list would open another list on top of it. Every
    // path below has to reach bind_pick_keys.
    unbind_pick_keys();

    // The typed text is a bound key value, cut to the key's width.
    int32_t field = key_field(key_number);
    char value[16] = {};
    // At most 15 characters are copied, so the zeroed buffer keeps its terminator.
    std::memcpy(value, typed, strnlen(typed, sizeof value - 1));
    int16_t st;
    if (value[0] == '\0') {
        st = engine::keyfirst(field, tq1db::DB_VARASTO);
    } else {
        // Without an exact match the list starts at what keynext gives, and failing that at the
        // first record, so a mistyped code still opens a list.
        st = engine::keyfind(field, value, tq1db::DB_VARASTO);
        if (st != engine::DONE)
            st = engine::keynext(field, tq1db::DB_VARASTO);
        if (st != engine::DONE)
            st = engine::keyfirst(field, tq1db::DB_VARASTO);
    }
    if (st == engine::DONE && region != nullptr) {
        char code[10];
        // A result of 0 means nothing was chosen; the typed text and the cursor then stay as they
        // were.
        if (valitse_va_rec(code, key_number, tq5db::TUOTE_REC, tq1db::DB_VARASTO) != 0) {
            kit::region_put_cell_text(region, row, COL_CODE, code);
            kit::region_goto(region, row, col + 1);
        }
    }
    bind_pick_keys();
    return 1;
}

// Returns the database address of the chosen product, or 0 with an empty code. The caller must
// have a current record on the index of key_number, and code must hold 10 bytes, as the whole key
// buffer is copied.
int32_t valitse_va_rec(char* code, int key_number, int16_t, int16_t database)
{
    code[0] = '\0';
    kit::reset_error();
    kit::MemFile* mf = kit::mf_create(LIST_ROWS, LIST_WIDTH);
    if (mf == nullptr) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%s _wn_err %d, Virhe valintalistan (%d/%d) määrittelyssä  (ehkä OUT-MEM)...",
                      "TQ011: ", kit::error(), LIST_ROWS, LIST_WIDTH);
        kit::error_show(text, false, true);
        // The code below uses mf without another test and so relies on this call not returning.
        kit::fatal("TQ011: ", "valitse_va_rec: out-of-memory");
    }
    kit::mf_put_row(mf, 0, "*VALITSE");
    int32_t field = key_field(key_number);
    int16_t st = engine::DONE;
    // Stops after PICK_ROWS products or at the end of the index. Row 0 is taken by the header, so
    // products start at row 1.
    for (int r = 1; r <= PICK_ROWS && st == engine::DONE; ++r) {
        struct tuote_rec p;
        // A failed read ends the filling, and the list shows the rows gathered so far.
        if (engine::recread(&p, database) != engine::DONE)
            break;
        char ovh[16], alin[16];
        format_amount(ovh, p.OVH, "#####@##");
        format_amount(alin, p.alinMH, "#####@##");
        char line[160];
        // The product code must stay first in the line, because the choice is read back from its
        // leading characters.
        std::snprintf(line, sizeof line, "%-10s  %-31s % 6ld %s %s",
                      field_text(p.tuotekdi, sizeof p.tuotekdi).c_str(),
                      field_text(p.nimike, sizeof p.nimike).c_str(),
                      static_cast<long>(p.varasto_kpl), ovh, alin);
        // Keeps the line, with its terminator, within the 74 characters of a list row.
        line[73] = '\0';
        kit::mf_put_row(mf, r, line);
        st = engine::keynext(field, database);
    }
    char chosen[VALUE_SIZE] = {};
    int32_t dba = 0;
    kit::Form* list = build_pick_list_form(chosen, mf);
    if (list != nullptr) {
        int end = kit::form_run(list);
        // The form can go before chosen is read, as that buffer belongs to this function. The list
        // rows in mf are freed only after the form.
        kit::form_free(list);
        if (end == kit::AC_EXIT && chosen[0] != '\0') {
            char key[10] = {};
            std::memcpy(key, chosen, 9);
            // Strips the padding of the column, so "A12" followed by blanks becomes the key "A12".
            for (int i = 8; i >= 0 && (key[i] == ' ' || key[i] == '\0'); --i)
                key[i] = '\0';
            // Filling the list moved the current record, so the chosen product is found again, by
            // its code whatever index ordered the list. crget then takes the address of that
            // record.
            if (engine::keyfind(tq5db::TUOTEKDI, key, database) == engine::DONE) {
                engine::crget(&dba, database);
                std::memcpy(code, key, sizeof key);
            }
        }
    }
    kit::mf_free(mf);
    return dba;
}

// The caller frees the form and keeps value and mf alive while it runs. Null means that the form
// or its list could not be made, with nothing left to free.
kit::Form* build_pick_list_form(char* value, kit::MemFile* mf)
{
    kit::FormDesc info;
    info.name = "list_fm";
    info.row = 10;
    info.col = 2;
    info.height = 12;
    info.width = 75;
    info.attr = 1;
    info.border = kit::Border::Single;
    kit::Form* f = kit::form_new(info);
    if (f == nullptr)
        return nullptr;
    kit::Field* list = kit::form_add_list(f, "list_row", 0, 0, 10, 73, mf, "*VALITSE", value,
                                          VALUE_SIZE, "Enter=Valitse, ESC=Keskeytä");
    if (list == nullptr) {
        kit::form_free(f);
        return nullptr;
    }
    return f;
}
