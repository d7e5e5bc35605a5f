/*
 * Computes VAT and margin figures and brings them down to 32 bits. A margin is found in two steps:
 * the item class picks a rule, and the rule picks the formula. No state is kept between calls.
 */
#include "till/vat.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// 0.01 rounded to single precision (0x3C23D70A), widened.
const long double k = static_cast<long double>(0.01f);
// 0.01 rounded to double precision.
const long double m = static_cast<long double>(0.01);

// The clamping comes before the cast, which would be undefined for a value out of range.
int32_t to_int32(long double q)
{
    q = std::trunc(q);
    if (q > INT32_MAX)
        return INT32_MAX;
    if (q < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(q);
}

// Two's complement low half, as the 32-bit arithmetic always gave.
int32_t low32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

bool is(const char* cls, const char* name)
{
    return std::strcmp(cls, name) == 0;
}

}  // namespace

int32_t vat_portion(int64_t amount, int32_t rate)
{
    long double p = rate * k;
    long double t = p * static_cast<long double>(amount);
    t = t * k;
    long double d = p + 100;
    long double q = t / d;
    q = q * 100;
    return to_int32(q);
}

margin_rule margin_rule_of(const char* c)
{
    for (const char* name : {"KULU", "LAHJ", "HOIT", "KORK", "KULJ", "VAKU", "TSII"})
        if (is(c, name))
            return margin_rule::none;
    if (is(c, "ALEN") || is(c, "VKMY") || is(c, "VKOT"))
        return margin_rule::whole_line;
    if (is(c, "MYY%") || is(c, "VUOK"))
        return margin_rule::percent;
    // Reached by a class that matches no listed code; the comparison is case-sensitive.
    return margin_rule::cost;
}

int32_t line_margin(const char* item_class, int32_t quantity, int32_t line_total, int32_t kh,
                    bool* counted)
{
    *counted = false;
    switch (margin_rule_of(item_class)) {
    case margin_rule::none: return 0;
    case margin_rule::whole_line: *counted = true; return line_total;
    case margin_rule::percent:
        if (kh == 0)
            return 0;
        *counted = true;
        // A total of 10000 at kh 2500 gives 2499, since k lies just under 0.01 and the fraction is
        // cut off.
        return to_int32(((k * kh) * (k * line_total)) * m * 100);
    case margin_rule::cost:
        if (kh == 0)
            return 0;
        *counted = true;
        // The 64-bit product cannot overflow: total 1000, quantity 3, kh 250 gives 250.
        return low32(static_cast<int64_t>(line_total) - static_cast<int64_t>(quantity) * kh);
    }
    return 0;
}
