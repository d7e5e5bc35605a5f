// The payment-method editor: the first 30 methods in group-code order in a
// table of rows; an emptied code deletes the method, a code typed into an
// empty row creates one.
#include <cstdio>
#include <cstring>

#include "common/dbfunc.h"
#include "common/strings.h"
#include "kit/config.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "params/tq7.h"
#include "databases/tq7db.h"

namespace {

constexpr int COL_CODE = 0;

kit::Field* method_region(kit::Form* form)
{
    return kit::form_item(form, "maksutavat_sr");
}

void row_code(char out[5], int row)
{
    code_text(out, 5, tq7.methods.rows[row].code, 4);
}

bool row_has_code(int row)
{
    char c[5];
    row_code(c, row);
    return c[0] != '\0';
}

bool text_filled(const char* s, int width)
{
    for (int i = 0; i < width && s[i] != '\0'; ++i)
        if (s[i] != ' ')
            return true;
    return false;
}

// Anything typed in the row besides its code.
bool row_otherwise_filled(const payment_row& r)
{
    return text_filled(r.name, sizeof r.name - 1) || text_filled(r.kind, sizeof r.kind - 1) ||
           text_filled(r.group_code, sizeof r.group_code - 1) || r.min_amount != 0 ||
           r.id_limit != 0 || r.auth_limit != 0 || r.copies != 0 || r.order_no != 0;
}

const char* duplicate_of(int row, const char* code)
{
    char other[5];
    for (int i = 0; i < PAYMENT_ROWS; ++i) {
        if (i == row)
            continue;
        row_code(other, i);
        if (std::strcmp(other, code) == 0)
            return kit::validation_text(22);  // "On jo olemassa"
    }
    return nullptr;
}

const char* row_refusal(int row)
{
    char code[5];
    row_code(code, row);
    if (code[0] == '\0') {
        // An emptied code of a stored method deletes it; typed data without
        // a code would be lost.
        if (tq7.method_addr[row] == 0 && row_otherwise_filled(tq7.methods.rows[row]))
            return kit::validation_text(16);  // "Kentälle on annettava jokin arvo"
        return nullptr;
    }
    if (const char* why = code_refusal(code))
        return why;
    return duplicate_of(row, code);
}

void read_methods()
{
    std::memset(&tq7.methods, 0, sizeof tq7.methods);
    std::memset(tq7.method_addr, 0, sizeof tq7.method_addr);
    std::memset(tq7.method_stored_code, 0, sizeof tq7.method_stored_code);
    int row = 0;
    for (int16_t st = engine::keyfirst(tq7db::GROUP_CODE, 0); st == 0 && row < PAYMENT_ROWS;
         st = engine::keynext(tq7db::GROUP_CODE, 0)) {
        payment_method_rec rec{};
        engine::recread(&rec, 0);
        dd_check(0, "bc70_maksutavat: recread(payment_method_rec)");
        engine::crget(&tq7.method_addr[row], 0);
        payment_row& r = tq7.methods.rows[row];
        copy_field(r.code, sizeof r.code, rec.mtapakoodi, sizeof rec.mtapakoodi);
        copy_field(r.name, sizeof r.name, rec.method_name, sizeof rec.method_name);
        copy_field(r.kind, sizeof r.kind, rec.method_kind, sizeof rec.method_kind);
        r.min_amount = rec.min_amount;
        r.id_limit = rec.id_limit;
        r.auth_limit = rec.auth_limit;
        r.copies = rec.copies;
        copy_field(r.group_code, sizeof r.group_code, rec.group_code, sizeof rec.group_code);
        r.order_no = rec.order_no;
        std::memcpy(tq7.method_stored_code[row], r.code, sizeof r.code);
        ++row;
    }
}

payment_method_rec record_of(int row, const char* code)
{
    const payment_row& r = tq7.methods.rows[row];
    payment_method_rec rec{};
    copy_field(rec.mtapakoodi, sizeof rec.mtapakoodi, code, 4);
    copy_field(rec.method_name, sizeof rec.method_name, r.name, sizeof r.name - 1);
    copy_field(rec.group_code, sizeof rec.group_code, r.group_code, sizeof r.group_code - 1);
    copy_field(rec.method_kind, sizeof rec.method_kind, r.kind, sizeof r.kind - 1);
    rec.copies = r.copies;
    rec.min_amount = r.min_amount;
    rec.id_limit = r.id_limit;
    rec.auth_limit = r.auth_limit;
    rec.order_no = r.order_no;
    return rec;
}

void rewrite_row(int row, const char* code)
{
    payment_method_rec rec = record_of(row, code);
    engine::crset(&tq7.method_addr[row], 0);
    dd_check(0, "crset: mtavan päivitys");
    engine::recwrite(&rec, 0);
    dd_check(0, "mtavan päivitys");
}

// Rewrites the stored rows so that no step gives a code that another record
// still has: a row waits while its new code is held by a row not yet
// rewritten; codes exchanged between rows pass through a code nobody can type.
void rewrite_rows()
{
    char held[PAYMENT_ROWS][5];
    char target[PAYMENT_ROWS][5];
    bool pending[PAYMENT_ROWS] = {};
    int left = 0;
    for (int i = 0; i < PAYMENT_ROWS; ++i) {
        if (tq7.method_addr[i] == 0 || !row_has_code(i))
            continue;
        code_text(held[i], 5, tq7.method_stored_code[i], 4);
        row_code(target[i], i);
        pending[i] = true;
        ++left;
    }
    // Each pass rewrites a row or frees a code, so 2 x rows passes are enough.
    for (int pass = 0; left > 0 && pass < 2 * PAYMENT_ROWS + 2; ++pass) {
        bool progress = false;
        for (int i = 0; i < PAYMENT_ROWS; ++i) {
            if (!pending[i])
                continue;
            bool blocked = false;
            for (int j = 0; j < PAYMENT_ROWS && !blocked; ++j)
                blocked = j != i && pending[j] && std::strcmp(held[j], target[i]) == 0;
            if (blocked)
                continue;
            rewrite_row(i, target[i]);
            pending[i] = false;
            --left;
            progress = true;
        }
        if (!progress) {
            for (int i = 0; i < PAYMENT_ROWS; ++i) {
                if (!pending[i])
                    continue;
                std::snprintf(held[i], 5, "\x01%02d", i);
                rewrite_row(i, held[i]);
                break;
            }
        }
    }
}

// true when a record was written or deleted: every row with a record or a
// code is.
bool store_methods()
{
    bool wrote = false;
    for (int i = 0; i < PAYMENT_ROWS; ++i)
        wrote = wrote || tq7.method_addr[i] != 0 || row_has_code(i);
    // Deletions first, then rewrites, then creations: a method moved to
    // another row is never refused for a code that is about to go.
    for (int i = 0; i < PAYMENT_ROWS; ++i) {
        if (tq7.method_addr[i] == 0 || row_has_code(i))
            continue;
        delete_row_record(&tq7.method_addr[i], "mtavan poisto");
    }
    rewrite_rows();
    for (int i = 0; i < PAYMENT_ROWS; ++i) {
        if (tq7.method_addr[i] != 0 || !row_has_code(i))
            continue;
        char code[5];
        row_code(code, i);
        payment_method_rec rec = record_of(i, code);
        engine::fillnew(tq7db::PAYMENT_METHOD_REC, &rec, 0);
        dd_check(0, "mtavan lisäys");
    }
    return wrote;
}

}  // namespace

int VAL_mtapakoodi(char* text, kit::Field* field, kit::Form*)
{
    int row = kit::region_current_row(kit::item_region(field));
    char code[5];
    code_text(code, sizeof code, text, 4);
    if (code[0] == '\0')
        return 1;  // judged with the whole table
    const char* why = code_refusal(code);
    return cell_verdict(why != nullptr ? why : duplicate_of(row, code));
}

int VAL_maksutavat(char*, kit::Field*, kit::Form* form)
{
    for (int i = 0; i < PAYMENT_ROWS; ++i) {
        if (const char* why = row_refusal(i)) {
            refuse_at(form, method_region(form), i, COL_CODE, why);
            return 0;
        }
    }
    return 1;
}

int BR_maksutavat_sr(kit::Form* form)
{
    // A new method starts with its code.
    kit::Field* reg = method_region(form);
    int row = kit::region_current_row(reg);
    if (tq7.method_addr[row] == 0 && !row_has_code(row) &&
        !row_otherwise_filled(tq7.methods.rows[row]) && kit::region_current_col(reg) != COL_CODE)
        kit::region_goto(reg, row, COL_CODE);
    return 1;
}

int bc70_maksutavat(kit::Menu*)
{
    read_methods();
    return edit_table(tq7.maksutavat_fm, method_region(tq7.maksutavat_fm), "mtavat", store_methods);
}
