// National settings, date and money pictures, the kit's Finnish texts and
// colours, and the menu action that ends the menu loop.
#pragma once
#include <cstdint>

// The kit's configuration callback: the data-type alignment of form buffers,
// the Finnish message tables and the attribute table. Run by the kit's start.
void set_type_alignment();

// Applies the national settings; called by every main right after the kit
// has started. Installs dd_dberr as the database engine's error callback.
void views_init();

// Date YYYYMMDD into text by picture ("DD.MM.YYYY" gives "05.03.1996");
// 0 or less gives the kit's empty date. `out` needs the picture's length + 1.
// Returns nonzero when formatted.
int long_to_date(char* out, int32_t date, const char* picture);

// Text into YYYYMMDD by picture: 1 parsed, 0 not (then *out is -1). Refuses
// impossible dates (day or month 0, 31.02.).
int date_to_long(const char* text, int32_t* out, const char* picture);

// Penni by a money picture ('#' digit, '@' decimal point, '.' grouping by
// thousands; "@--" at the end shows whole markka as ",- "). Negative amounts
// get '-' directly before the first digit. On failure `out` holds the
// unchanged picture and the result is 0. `out` needs the picture's length + 1
// (pictures are taken up to 51 characters).
int format_amount(char* out, int32_t amount, const char* picture);
// The same for sums over many records (lists and periods): the same picture
// rules, so a sum that does not fit fails as an amount does.
int format_amount(char* out, int64_t amount, const char* picture);

namespace kit {
struct Menu;
}

// Menu action that closes every menu level (-2), so the menu processor
// returns to main.
int exitmenu_act(kit::Menu* menu);
