// National settings and pictures: how dates, times, numbers and texts are
// shown in fields and documents and read back from typed text.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kit {

// National settings in force. The kit starts with its own defaults; the
// program's library turns them national after start-up.
struct National {
    char date_picture[24];  // "DD.MM.YY"
    char time_picture[24];  // "HH:MM:SS"
    char decimal_char;      // '.'
    char thousands_char;    // ','
    char fill_char;         // '*' (masked fields only)
    char yes_letter;        // 'y' (the kit's yes/no fields)
    char no_letter;         // 'n'
};

const National& national();
void national_reset();  // back to the kit's defaults
void set_date_picture(const char* picture);
void set_time_picture(const char* picture);
void set_decimal_char(char c);
void set_thousands_char(char c);
void set_fill_char(char c);
void set_yes_no_letters(char yes, char no);
// Tab width of memory files (kept in the kit's configuration).
void set_tab_width(int width);

// Dates are YYYYMMDD, times HHMM (or HHMMSS for a picture with seconds).
// Pictures: DD, MM, YY or YYYY for dates; HH, MM, SS for times; other
// characters are literals. A null picture means the national one.
bool date_valid(int32_t ymd);
int days_in_month(int year, int month);  // 0 for a month outside 1..12
// A date of 0 or less is the empty date: day, month and year 0.
bool format_date(char* out, size_t size, int32_t ymd, const char* picture = nullptr);
// Refuses texts that do not follow the picture and impossible dates (day or
// month 0, 31.02.). *out is -1 on failure.
bool parse_date(const char* text, const char* picture, int32_t* out);
// Day and month places all zero (or the text all blank): "no date".
bool date_text_empty(const char* text, const char* picture = nullptr);
bool format_time(char* out, size_t size, int32_t value, const char* picture = nullptr);
bool parse_time(const char* text, const char* picture, int32_t* out);
bool picture_is_date(const char* picture);
bool picture_is_time(const char* picture);

// Number pictures: '#' or '9' a digit place, '@' the decimal point (shown as
// the decimal character), '.' or ',' a digit place that turns on grouping by
// three. A negative value gets '-' directly before its first digit; the text
// is right-aligned in the picture's width. Fails (false) when the value or its
// sign does not fit, or when the picture is not a number picture.
bool format_number(char* out, size_t size, int64_t value, const char* picture);
bool format_number_ex(char* out, size_t size, int64_t value, const char* picture, bool grouping);
int number_picture_width(const char* picture);  // 0 when not a number picture
int number_picture_decimals(const char* picture);
// Reads a typed number scaled to the picture's decimals ("12,3" in
// "#####@##" is 1230). Returns 0 or the number of the kit's validation text
// that tells what is wrong (5, 6, 8, 10, 12, 17, 18, 19).
int parse_number(const char* text, const char* picture, int64_t* out);

// Text pictures: '9' a digit, 'X' any character, '!' any character forced to
// upper case; everything else is a literal stored in place.
bool text_pic_is_input(const char* picture, int pos);
// The byte to store for c typed at pos, or -1 when the picture refuses it.
int text_pic_accept(const char* picture, int pos, unsigned char c);

}  // namespace kit
