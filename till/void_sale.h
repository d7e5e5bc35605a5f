// "MITÄTÖI": voiding a stored sale by a negated copy.
#pragma once
#include <cstdint>

namespace kit {
struct Form;
}

// The void prompt, built in code: the cashier on the sales form's cashier
// code (set to "0") with the name beside it, and the receipt number to void.
// Kept as the till's void prompt form (mode 10, the only one). F10, or Enter
// on the receipt number, accepts; Esc or Alt-F10 quits.
kit::Form* build_receipt_header_form(int mode);

// 0 when the current record of tq1db is a header of the cash day day, else
// 1 (a record of another type is told in the error window).
int onko_sama_kassapv(int32_t day);

// The receipt number of the void prompt.
extern int32_t void_receipt_number;
// What the last void ended with on the message line.
extern const char* void_outcome;
