// The seller editor: the stored sellers in code order, one per row, their
// codes fixed; new sellers are typed into empty rows; an emptied name
// deletes the seller.
#include <cstring>

#include "common/dbfunc.h"
#include "kit/config.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "params/tq7.h"
#include "databases/tq7db.h"

namespace {

constexpr int COL_CODE = 0, COL_NAME = 1;

kit::Field* seller_region(kit::Form* form)
{
    return kit::form_item(form, "myyjat_sr");
}

struct seller_texts {
    char code[3];
    char name[30];
};

seller_texts row_texts(int row)
{
    seller_texts t;
    const seller_row& r = tq7.sellers.rows[row];
    code_text(t.code, sizeof t.code, r.seller_code, sizeof r.seller_code - 1);
    code_text(t.name, sizeof t.name, r.seller_name, sizeof r.seller_name - 1);
    return t;
}

// A row that will hold a seller after storing.
bool row_kept(int row)
{
    return row_texts(row).name[0] != '\0';
}

// Why `code` cannot be the code of the seller in `row`; nullptr if it can.
const char* code_refusal_in(int row, const char* code)
{
    if (code[0] == '\0')
        return kit::validation_text(16);  // "Kentälle on annettava jokin arvo"
    if (const char* why = code_refusal(code))
        return why;
    for (int i = 0; i < SELLER_ROWS; ++i)
        if (i != row && row_kept(i) && std::strcmp(row_texts(i).code, code) == 0)
            return kit::validation_text(22);  // "On jo olemassa"
    return nullptr;
}

void set_code_fixed(kit::Field* reg, int row, bool fixed)
{
    kit::region_cell_set_option(reg, row, COL_CODE, kit::OPT_PROTECTED, fixed);
    kit::region_cell_set_option(reg, row, COL_CODE, kit::OPT_SKIP, fixed);
}

void read_sellers(kit::Field* reg)
{
    std::memset(&tq7.sellers, 0, sizeof tq7.sellers);
    std::memset(tq7.seller_addr, 0, sizeof tq7.seller_addr);
    for (int i = 0; i < SELLER_ROWS; ++i)
        set_code_fixed(reg, i, false);
    int row = 0;
    for (int16_t st = engine::keyfirst(tq7db::SELLER_CODE, 0); st == 0 && row < SELLER_ROWS;
         st = engine::keynext(tq7db::SELLER_CODE, 0)) {
        myyja_r rec{};
        engine::recread(&rec, 0);
        dd_check(0, "bc70_myyja_kdit: recread(myyja_r)");
        engine::crget(&tq7.seller_addr[row], 0);
        seller_row& r = tq7.sellers.rows[row];
        std::memcpy(r.seller_code, rec.seller_code, sizeof r.seller_code - 1);
        std::memcpy(r.seller_name, rec.seller_name, sizeof r.seller_name - 1);
        set_code_fixed(reg, row, true);
        ++row;
    }
}

// true when a record was written or deleted.
bool store_sellers()
{
    bool wrote = false;
    // Deletions first, so that a code freed here can be typed into a new row.
    for (int i = 0; i < SELLER_ROWS; ++i) {
        if (tq7.seller_addr[i] == 0 || row_kept(i))
            continue;
        delete_row_record(&tq7.seller_addr[i], "myyjän poisto");
        wrote = true;
    }
    for (int i = 0; i < SELLER_ROWS; ++i) {
        if (!row_kept(i))
            continue;
        seller_texts t = row_texts(i);
        myyja_r rec{};
        std::memcpy(rec.seller_code, t.code, std::strlen(t.code));
        std::memcpy(rec.seller_name, t.name, std::strlen(t.name));
        if (tq7.seller_addr[i] != 0) {
            engine::crset(&tq7.seller_addr[i], 0);
            dd_check(0, "crset: myyjän päivitys");
            engine::recwrite(&rec, 0);
            dd_check(0, "recwrite: myyjän päivitys");
        } else {
            engine::fillnew(tq7db::MYYJA_R, &rec, 0);
            dd_check(0, "myyjän lisäys");
        }
        wrote = true;
    }
    return wrote;
}

}  // namespace

int VAL_myyja_koodi(char* text, kit::Field* field, kit::Form*)
{
    int row = kit::region_current_row(kit::item_region(field));
    char code[3];
    code_text(code, sizeof code, text, 2);
    // An empty code is judged with the whole form (the name may go too).
    return cell_verdict(code[0] == '\0' ? nullptr : code_refusal_in(row, code));
}

// A row with a name needs a code that can be stored; a new row's code needs
// a name (an emptied name deletes only a stored seller).
int VAL_myyjat(char*, kit::Field*, kit::Form* form)
{
    for (int i = 0; i < SELLER_ROWS; ++i) {
        seller_texts t = row_texts(i);
        const char* why = nullptr;
        int col = COL_CODE;
        if (t.name[0] != '\0') {
            why = code_refusal_in(i, t.code);
        } else if (t.code[0] != '\0' && tq7.seller_addr[i] == 0) {
            why = kit::validation_text(16);
            col = COL_NAME;
        }
        if (why != nullptr) {
            refuse_at(form, seller_region(form), i, col, why);
            return 0;
        }
    }
    return 1;
}

int BR_myyjat_sr(kit::Form* form)
{
    // A new seller starts with its code.
    kit::Field* reg = seller_region(form);
    int row = kit::region_current_row(reg);
    seller_texts t = row_texts(row);
    if (tq7.seller_addr[row] == 0 && t.code[0] == '\0' && t.name[0] == '\0' &&
        kit::region_current_col(reg) != COL_CODE)
        kit::region_goto(reg, row, COL_CODE);
    return 1;
}

int bc70_myyja_kdit(kit::Menu*)
{
    kit::Field* reg = seller_region(tq7.myyjat_fm);
    read_sellers(reg);
    return edit_table(tq7.myyjat_fm, reg, "myyjät", store_sellers);
}
