// The VAT part of an amount and the margin of a sale line, computed as the
// till has always computed them (so stored figures stay comparable).
#pragma once
#include <cstdint>

// The VAT contained in a VAT-inclusive amount at a rate in hundredths of a
// percent: A x p / (100 + p) with p = rate x 0.01 where 0.01 is the
// single-precision constant, in extended precision, truncated toward zero.
// Whole-penni results come out one penni low (12200 at 2200 gives 2199).
int32_t vat_portion(int64_t amount, int32_t rate);

// How a line's item class counts toward the margin.
enum class margin_rule { none, whole_line, percent, cost };
margin_rule margin_rule_of(const char* item_class);

// The margin of a line by its item class, quantity, line total and average
// cost KH (a percentage in hundredths for "MYY%" and "VUOK"). *counted tells
// whether it is added to the header's margin.
int32_t line_margin(const char* item_class, int32_t quantity, int32_t line_total, int32_t kh,
                    bool* counted);
