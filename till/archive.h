// "ARKISTOINTI": archive vouchers of a range of voucher numbers, three to a
// page of the invoice layout, asked in the form tq19_fm.
#pragma once
#include <cstdint>

#include "kit/layout.h"

namespace kit {
struct Form;
}

#pragma pack(push, 2)
struct archive_form_data {
    char date[12];  // the open cash day, DD.MM.YYYY (shown)
    int32_t first_voucher;
    int32_t last_voucher;
};
#pragma pack(pop)
static_assert(sizeof(archive_form_data) == 20);

TQ_LAYOUT(archive_form_data, TQ_TEXT(date), TQ_LONG(first_voucher), TQ_LONG(last_voucher));

// Opens "tq1.dlb" and loads tq19_fm over data; nullptr (after a note) when
// it cannot.
kit::Form* init_archive_form(archive_form_data* data);
// The open day's date and its first and last voucher; all empty without an
// open day.
void archive_form_defaults(archive_form_data* data);
// Prints the stored transactions from first to last (a missing first number
// starts at the next one stored) until the printer is declined or Esc is
// pressed between two vouchers. The number printed.
int print_archive_range(int32_t first, int32_t last);
