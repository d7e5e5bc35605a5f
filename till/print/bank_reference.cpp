/*
 * Builds a bank reference number from a sale number, an optional character and a cash day, then
 * adds a check digit and groups the result for print.
 */
#include "till/print/bank_reference.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// Weights 7, 3, 1 run from the right: "1234" gives 28 + 9 + 2 + 7 = 46, so 4 is appended. The
// buffer needs room for one more character.
void add_reference_check_digit(char* text)
{
    static const int weights[3] = {7, 3, 1};
    int sum = 0;
    int w = 0;
    for (size_t i = std::strlen(text); i-- > 0;) {
        if (!is_digit(text[i]))
            continue;
        sum += (text[i] - '0') * weights[w];
        w = (w + 1) % 3;
    }
    size_t n = std::strlen(text);
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    text[n] = static_cast<char>('0' + (10 - sum % 10) % 10);
    text[n + 1] = '\0';
}

// Right-aligns to 20 places in four groups of five. The result takes 24 bytes with its terminator,
// so text must be that large.
int format_reference_number(char* text)
{
    size_t n = std::strlen(text);
    if (n > 20) {
        std::strcpy(text, "input viite max virhe");
        return 0;
    }
    std::string field(20 - n, ' ');
    field += text;
    std::string out;
    for (int g = 0; g < 4; ++g) {
        if (g > 0)
            out += ' ';
        out += field.substr(static_cast<size_t>(g) * 5, 5);
    }
    std::memcpy(text, out.c_str(), out.size() + 1);
    return 1;
}

int build_reference_text(int32_t myynti_nro, const char* default_char, int32_t cash_day, char* out)
{
    char base[64];
    // Sale 12, "0" and day 34 give "12034", which becomes "120346" with its check digit.
    std::snprintf(base, sizeof base, "%ld%.1s%ld", static_cast<long>(myynti_nro),
                  default_char != nullptr ? default_char : "", static_cast<long>(cash_day));
    add_reference_check_digit(base);
    // A bank takes digits only; the check digit did not count the others.
    char digits[64];
    size_t k = 0;
    for (const char* p = base; *p != '\0'; ++p)
        if (is_digit(*p))
            digits[k++] = *p;
    digits[k] = '\0';
    if (k > 20) {
        std::strcpy(out, "input viite max virhe");
        return 0;
    }
    std::strcpy(out, digits);
    return format_reference_number(out);
}
