// The sale total with its cash rounding and the typed total of tq10_fm.
#pragma once
#include <cstdint>

namespace kit {
struct Form;
struct Field;
}  // namespace kit

// Cash rounding to ten penni of a positive amount: 1 rounded (difference =
// new - old), 0 for 0 or less (unchanged, difference 0).
int round_cash_amount(int32_t* amount, int32_t* difference);
// The total the rows (or the typed total) give, before rounding, in 64 bits;
// row `replace_row` counted with `line_total` when it is 0..9.
int64_t sale_sum(int replace_row = -1, int64_t line_total = 0);
// Total = typed total or the rows' sum, rounded; total and difference are
// stored and redrawn every time. Result 1.
int compute_sale_total(kit::Form* form);
// True when a sum, after its cash rounding, stays within ±MONEY_LIMIT.
bool total_fits(int64_t sum);
// Resets the remembered shown difference (a cleared row).
void forget_shown_rounding();

int EF_yhteishinta(kit::Form* form);
int VAL_yhteishinta(char* text, kit::Field* field, kit::Form* form);
