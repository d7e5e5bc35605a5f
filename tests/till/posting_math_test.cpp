// The VAT part and the line margins, against the figures the till has
// always produced (one penni low where the exact result is whole).
#include <gtest/gtest.h>

#include "till/vat.h"

namespace {

TEST(VatPortion, SinglePrecisionConstantTable)
{
    struct Case {
        int64_t amount;
        int32_t rate;
        int32_t vat;
    } cases[] = {
        {12200, 2200, 2199},
        {10000, 2200, 1803},
        {122, 2200, 21},
        {-12200, 2200, -2199},
        {1234, 2200, 222},
        {3000, 2200, 540},
        {900, 2200, 162},
        {5, 2200, 0},
        {6, 2200, 1},
        {-6, 2200, -1},
        {0, 2200, 0},
        {12200, 0, 0},
        {-999999999, 0, 0},
        {11200, 1200, 1199},
        {999999999, 2200, 180327861},
        // The VAT-liable sum of a sale may pass the 32-bit range; its VAT does not.
        {9999999990LL, 2200, 1803278613},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vat_portion(c.amount, c.rate), c.vat) << c.amount << " at " << c.rate;
}

TEST(LineMargin, ByItemClass)
{
    struct Case {
        const char* cls;
        int32_t quantity, line_total, kh;
        int32_t margin;
        bool counted;
    } cases[] = {
        {"MYYN", 3, 3000, 700, 900, true},
        {"MYYN", -3, -3000, 700, -900, true},  // a void copy
        {"", 2, 1000, 300, 400, true},         // an empty class counts cost
        {"OMA", 1, 500, 200, 300, true},       // any class of the shop's own
        {"MYYN", 3, 3000, 0, 0, false},
        {"KULU", 3, 3000, 700, 0, false},
        {"LAHJ", 1, 10000, 5000, 0, false},
        {"HOIT", 1, 100, 1, 0, false},
        {"KORK", 1, 100, 1, 0, false},
        {"KULJ", 1, 3000, 100, 0, false},
        {"VAKU", 1, 100, 1, 0, false},
        {"TSII", 1, 100, 1, 0, false},
        {"ALEN", 1, -500, 100, -500, true},
        {"VKMY", 1, 2000, 100, 2000, true},
        {"VKOT", 1, 5000, 0, 5000, true},
        {"MYY%", 1, 10000, 2500, 2499, true},
        {"MYY%", -1, -10000, 2500, -2499, true},
        {"VUOK", 1, 10000, 2500, 2499, true},
        {"MYY%", 1, 10000, 0, 0, false},
        {"MYYNX", 3, 3000, 700, 900, true},  // compared whole: not "MYYN", still the cost rule
        {"KUL", 3, 3000, 700, 900, true},    // not "KULU"
        // quantity x KH beyond 32 bits keeps the low half, as the till always did
        {"MYYN", 99999, 99999, 99999,
         static_cast<int32_t>(static_cast<uint32_t>(99999LL - 99999LL * 99999LL)), true},
    };
    for (const Case& c : cases) {
        bool counted = !c.counted;
        EXPECT_EQ(line_margin(c.cls, c.quantity, c.line_total, c.kh, &counted), c.margin)
            << c.cls << " " << c.line_total;
        EXPECT_EQ(counted, c.counted) << c.cls << " " << c.line_total;
    }
}

}  // namespace
