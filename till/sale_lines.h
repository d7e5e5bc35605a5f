// Handlers of the seller and cashier fields and of the sale rows of tq10_fm,
// the product lookup and the pick lists.
#pragma once
#include <cstdint>

namespace kit {
struct Form;
struct Field;
struct MemFile;
}  // namespace kit

// The largest amount a money field or total may hold (±, penni).
constexpr int64_t MONEY_LIMIT = 999999999;

constexpr bool money_fits(int64_t v)
{
    return v <= MONEY_LIMIT && v >= -MONEY_LIMIT;
}

int EF_myyja_koodi(kit::Form* form);
int EF_kassa_koodi(kit::Form* form);

int BF_tuotekoodi(kit::Form* form);
int VAL_tuotekoodi(char* text, kit::Field* field, kit::Form* form);
int EF_tuotekoodi(kit::Form* form);
int VAL_kpl(char* text, kit::Field* field, kit::Form* form);
int EF_kpl(kit::Form* form);
int VAL_ahinta(char* text, kit::Field* field, kit::Form* form);
int EF_ahinta(kit::Form* form);
int ER_myynti_sr(kit::Form* form);

// Line total = quantity x unit price of the row, shown in column 4. 0 done,
// 1 when the form is being quit.
int compute_line_total(int row, kit::Field* region);
// The line under the region's cursor, then the sale total. Result 1.
int recompute_sale(kit::Form* form);

// Pick lists on F2 (product code), Shift-F2 (EAN code), Ctrl-F2 (sort code).
int pick_by_code_key(kit::Form* form);
int pick_by_ean_key(kit::Form* form);
int pick_by_sort_key(kit::Form* form);
int pick_product(kit::Form* form, int key_number);
// From the positioned key of tq5db: up to 49 products in a list; the chosen
// product code into code (10 bytes) and its address as the result, 0 when
// none was chosen.
int32_t valitse_va_rec(char* code, int key_number, int16_t record_type, int16_t database);
kit::Form* build_pick_list_form(char* value, kit::MemFile* mf);
// Rows of the pick list after its header (the test reads them).
constexpr int PICK_ROWS = 49;
