// Shop parameters and the in-memory seller and payment-method lists read
// from tq7db. Each function opens tq7db alone and closes the databases
// before it returns: call them while no other database is open.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kit {
struct MemFile;
}

// The company block; also the data area of the company form.
struct shop_text_block {
    char shop_name[26];
    char shop_name_2[19];   // trailing blanks cut
    char shop_line_2a[19];  // address, first on the second document line
    char shop_line_3[19];   // third document line, second giro payee line
    char shop_line_2b[19];  // address after ", " on the second line
    char bank_account[5][31];
};
static_assert(sizeof(shop_text_block) == 257);

// The defaults block; also the data area of the defaults form.
struct defaults_block {
    int32_t vat_rate;       // hundredths of a percent (2200 = 22,00 %)
    int32_t opening_float;  // penni
    int32_t extra_long_1;
    int32_t extra_long_2;
    char default_char[2];        // code used in invoice reference numbers
    int16_t delivery_list_mode;  // 1 "LÄHETYSLISTA", else "TOIMITUSLISTA"
    int16_t extra_short_1;
    int16_t extra_short_2;
};
static_assert(offsetof(defaults_block, default_char) == 16);
static_assert(offsetof(defaults_block, delivery_list_mode) == 18);
static_assert(sizeof(defaults_block) == 24);

// Fills both blocks from the company and defaults records of `shop_code`
// (every caller passes '0'). Returns 0 when both were found, else the status
// of the last failed lookup (2 for a missing record, which is silent); on a
// failed open its status, the blocks untouched.
short read_shop_params(char shop_code, shop_text_block* company, defaults_block* defaults);

// "*MYYJAT": a memory file of limit + 1 rows, row 0 the header, then
// "code  name" per seller in seller-code order, at most limit - 1 sellers.
// No sellers: an empty memory file without the header. Codes that are empty
// or begin with '*' are left out. Returns the count, -1 when tq7db cannot be
// opened (no memory file then).
short build_sellers_list(kit::MemFile** out, short limit);

// Two "*MAKSUTAVAT" memory files with the same row numbering: "code  name"
// and "code  group code", one row per method in order-number order, at most
// limit - 1 methods. A non-empty filter keeps the methods whose code begins
// with it. Codes that are empty or begin with '*' are left out. Returns the
// count, -1 when tq7db cannot be opened.
short build_paymethod_lists(kit::MemFile** names, kit::MemFile** groups, const char* filter,
                            short limit);

// The part as hundredths of a percent of the whole, rounded half up (toward
// zero for negative results). The whole must not be 0.
int32_t margin_percent(int32_t whole, int32_t part);
