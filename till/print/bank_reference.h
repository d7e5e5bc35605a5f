// Finnish bank reference numbers (viitenumero) on invoices: a base number,
// a check digit by the weights 7, 3, 1 from the right, printed in groups of
// five from the right.
#pragma once
#include <cstdint>

constexpr int REFERENCE_LEN = 23;  // printed form: 20 places in four groups

// Appends the check digit to text in place (text needs one byte more).
// Characters other than digits count nothing and do not move the weights.
void add_reference_check_digit(char* text);

// Replaces text (at least REFERENCE_LEN + 1 bytes) by its printed form: the
// text right-aligned in 20 places, cut into four groups of five joined by
// single blanks. Longer than 20 characters: "input viite max virhe", result 0;
// else 1.
int format_reference_number(char* text);

// The printed reference of a sale into out (REFERENCE_LEN + 1 bytes): the
// base is the voucher number, the shop's default character (its first, if
// any) and the cash day YYYYMMDD. Only digits are printed, so a letter as
// the default character is left out (it never counted in the check digit).
// Result as format_reference_number.
int build_reference_text(int32_t myynti_nro, const char* default_char, int32_t cash_day, char* out);
