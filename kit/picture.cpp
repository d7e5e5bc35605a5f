#include "kit/picture.h"

#include "kit/charset.h"
#include "kit/config.h"

#include <cstdio>
#include <cstring>

namespace kit {

namespace {

National g_nat;
bool g_nat_ready = false;

void init_defaults(National& n)
{
    std::memset(&n, 0, sizeof n);
    std::strcpy(n.date_picture, "DD.MM.YY");
    std::strcpy(n.time_picture, "HH:MM:SS");
    n.decimal_char = '.';
    n.thousands_char = ',';
    n.fill_char = '*';
    n.yes_letter = 'y';
    n.no_letter = 'n';
}

National& nat()
{
    if (!g_nat_ready) {
        init_defaults(g_nat);
        g_nat_ready = true;
    }
    return g_nat;
}

void copy_picture(char* dst, const char* src)
{
    std::snprintf(dst, sizeof(National::date_picture), "%s", src ? src : "");
}

}  // namespace

const National& national()
{
    return nat();
}
void national_reset()
{
    init_defaults(nat());
}
void set_date_picture(const char* p)
{
    copy_picture(nat().date_picture, p);
}
void set_time_picture(const char* p)
{
    copy_picture(nat().time_picture, p);
}
void set_decimal_char(char c)
{
    nat().decimal_char = c;
}
void set_thousands_char(char c)
{
    nat().thousands_char = c;
}
void set_fill_char(char c)
{
    nat().fill_char = c;
}
void set_yes_no_letters(char yes, char no)
{
    nat().yes_letter = yes;
    nat().no_letter = no;
}
void set_tab_width(int w)
{
    config().tab_width = w > 0 ? w : 1;
}

// ---------------------------------------------------------------- dates

int days_in_month(int y, int m)
{
    static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12)
        return 0;
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return d[m - 1];
}

bool date_valid(int32_t ymd)
{
    if (ymd <= 0)
        return false;
    int y = ymd / 10000, m = (ymd / 100) % 100, d = ymd % 100;
    return y >= 1 && d >= 1 && d <= days_in_month(y, m);
}

namespace {

// A picture run: a letter repeated (DD, MM, YYYY, HH, SS) at pos, len long.
struct Run {
    char letter;
    int pos, len;
};

int runs_of(const char* pic, Run* runs, int max)
{
    int n = 0;
    for (int i = 0; pic[i];) {
        char c = pic[i];
        if (c == 'D' || c == 'M' || c == 'Y' || c == 'H' || c == 'S') {
            int j = i;
            while (pic[j] == c)
                ++j;
            if (n < max)
                runs[n++] = Run{c, i, j - i};
            i = j;
        } else {
            ++i;
        }
    }
    return n;
}

bool has_letter(const char* pic, char c)
{
    return pic && std::strchr(pic, c) != nullptr;
}

// Writes v as len digits (the lowest ones) at out.
void put_digits(char* out, int len, long v)
{
    if (v < 0)
        v = -v;
    for (int i = len - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

// The picture with each run's value written over it in digits (out holds
// the picture, as the caller has checked).
template <class ValueOf>
void fill_runs(char* out, const char* pic, ValueOf value_of)
{
    std::memcpy(out, pic, std::strlen(pic) + 1);
    Run runs[8];
    int n = runs_of(pic, runs, 8);
    for (int i = 0; i < n; ++i)
        put_digits(out + runs[i].pos, runs[i].len, value_of(runs[i].letter));
}

// Reads the digits of a run; a leading blank counts as 0 ("  5").
bool get_digits(const char* text, size_t tlen, const Run& r, long* v)
{
    long x = 0;
    bool seen = false;
    for (int i = 0; i < r.len; ++i) {
        size_t at = static_cast<size_t>(r.pos + i);
        unsigned char c = at < tlen ? static_cast<unsigned char>(text[at]) : 0;
        if (c == ' ' && !seen)
            continue;
        if (!cp_is_digit(c))
            return false;
        seen = true;
        x = x * 10 + (c - '0');
    }
    if (!seen)
        return false;
    *v = x;
    return true;
}

bool literals_match(const char* text, size_t tlen, const char* pic)
{
    for (size_t i = 0; pic[i]; ++i) {
        char p = pic[i];
        if (p == 'D' || p == 'M' || p == 'Y' || p == 'H' || p == 'S')
            continue;
        if (i >= tlen)
            return false;
        if (text[i] != p)
            return false;
    }
    // Whatever follows the picture must be blank.
    for (size_t i = std::strlen(pic); i < tlen; ++i)
        if (text[i] != ' ')
            return false;
    return true;
}

}  // namespace

bool picture_is_date(const char* pic)
{
    return has_letter(pic, 'D') || has_letter(pic, 'Y');
}
bool picture_is_time(const char* pic)
{
    return !picture_is_date(pic) && has_letter(pic, 'H');
}

bool format_date(char* out, size_t size, int32_t ymd, const char* pic)
{
    if (!pic)
        pic = national().date_picture;
    size_t len = std::strlen(pic);
    if (!out || size <= len || !picture_is_date(pic))
        return false;
    long y = 0, m = 0, d = 0;
    if (ymd > 0) {
        y = ymd / 10000;
        m = (ymd / 100) % 100;
        d = ymd % 100;
    }
    fill_runs(out, pic, [&](char c) { return c == 'D' ? d : c == 'M' ? m : c == 'Y' ? y : 0L; });
    return true;
}

bool parse_date(const char* text, const char* pic, int32_t* out)
{
    if (out)
        *out = -1;
    if (!pic)
        pic = national().date_picture;
    if (!text || !picture_is_date(pic))
        return false;
    size_t tlen = std::strlen(text);
    if (!literals_match(text, tlen, pic))
        return false;
    Run runs[8];
    int n = runs_of(pic, runs, 8);
    long y = -1, m = -1, d = -1;
    bool two_digit_year = false;
    for (int i = 0; i < n; ++i) {
        long v;
        if (!get_digits(text, tlen, runs[i], &v))
            return false;
        switch (runs[i].letter) {
        case 'D': d = v; break;
        case 'M': m = v; break;
        case 'Y':
            y = v;
            two_digit_year = runs[i].len <= 2;
            break;
        default: return false;
        }
    }
    if (y < 0 || m < 0 || d < 0)
        return false;
    // Two-digit years: 80..99 are 1900s, the rest 2000s.
    if (two_digit_year)
        y += y >= 80 ? 1900 : 2000;
    int32_t v = static_cast<int32_t>(y * 10000 + m * 100 + d);
    if (!date_valid(v))
        return false;
    if (out)
        *out = v;
    return true;
}

bool date_text_empty(const char* text, const char* pic)
{
    if (!pic)
        pic = national().date_picture;
    if (!text)
        return true;
    size_t tlen = std::strlen(text);
    bool blank = true;
    for (size_t i = 0; i < tlen; ++i)
        if (text[i] != ' ')
            blank = false;
    if (blank)
        return true;
    Run runs[8];
    int n = runs_of(pic, runs, 8);
    for (int i = 0; i < n; ++i) {
        if (runs[i].letter != 'D' && runs[i].letter != 'M')
            continue;
        long v;
        if (!get_digits(text, tlen, runs[i], &v) || v != 0)
            return false;
    }
    return true;
}

bool format_time(char* out, size_t size, int32_t value, const char* pic)
{
    if (!pic)
        pic = national().time_picture;
    size_t len = std::strlen(pic);
    if (!out || size <= len || !picture_is_time(pic))
        return false;
    bool secs = has_letter(pic, 'S');
    if (value < 0)
        value = 0;
    long h, m, s = 0;
    if (secs) {
        h = value / 10000;
        m = (value / 100) % 100;
        s = value % 100;
    } else {
        h = value / 100;
        m = value % 100;
    }
    fill_runs(out, pic, [&](char c) { return c == 'H' ? h : c == 'M' ? m : c == 'S' ? s : 0L; });
    return true;
}

bool parse_time(const char* text, const char* pic, int32_t* out)
{
    if (out)
        *out = -1;
    if (!pic)
        pic = national().time_picture;
    if (!text || !picture_is_time(pic))
        return false;
    size_t tlen = std::strlen(text);
    if (!literals_match(text, tlen, pic))
        return false;
    Run runs[8];
    int n = runs_of(pic, runs, 8);
    long h = -1, m = -1, s = 0;
    for (int i = 0; i < n; ++i) {
        long v;
        if (!get_digits(text, tlen, runs[i], &v))
            return false;
        if (runs[i].letter == 'H')
            h = v;
        else if (runs[i].letter == 'M')
            m = v;
        else if (runs[i].letter == 'S')
            s = v;
    }
    if (h < 0 || m < 0 || h > 23 || m > 59 || s > 59)
        return false;
    int32_t v = static_cast<int32_t>(has_letter(pic, 'S') ? h * 10000 + m * 100 + s : h * 100 + m);
    if (out)
        *out = v;
    return true;
}

// ---------------------------------------------------------------- numbers

namespace {

// int_places counts the grouping marks too, as they take up room in the output. ok stays false for
// a malformed picture, and callers must test it before using the rest.
struct NumPic {
    int int_places = 0, decimals = 0, width = 0;
    bool grouping = false, ok = false;
};

NumPic analyse(const char* pic)
{
    NumPic p;
    if (!pic || !*pic)
        return p;
    bool after_point = false;
    for (const char* s = pic; *s; ++s) {
        char c = *s;
        if (c == '@') {
            if (after_point)
                return p;
            after_point = true;
        } else if (c == '#' || c == '9') {
            (after_point ? p.decimals : p.int_places)++;
        } else if ((c == '.' || c == ',') && !after_point) {
            p.int_places++;
            p.grouping = true;
        } else {
            return p;
        }
    }
    if (p.int_places == 0)
        return p;
    if (after_point && p.decimals == 0)
        return p;
    p.width = static_cast<int>(std::strlen(pic));
    p.ok = true;
    return p;
}

int64_t pow10i(int n)
{
    int64_t v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

}  // namespace

int number_picture_width(const char* pic)
{
    NumPic p = analyse(pic);
    return p.ok ? p.width : 0;
}

int number_picture_decimals(const char* pic)
{
    NumPic p = analyse(pic);
    return p.ok ? p.decimals : 0;
}

bool format_number_ex(char* out, size_t size, int64_t value, const char* pic, bool grouping)
{
    NumPic p = analyse(pic);
    if (!p.ok || !out || size <= static_cast<size_t>(p.width) || p.decimals > 17)
        return false;
    bool neg = value < 0;
    // Magnitude in unsigned so that INT64_MIN does not overflow.
    uint64_t a = neg ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint64_t scale = static_cast<uint64_t>(pow10i(p.decimals));
    uint64_t ip = a / scale, fp = a % scale;
    // The integer part's digits without printf: lists format thousands.
    char rev[20];
    int nd = 0;
    do {
        rev[nd++] = static_cast<char>('0' + ip % 10);
        ip /= 10;
    } while (ip != 0);
    char digits[20];
    for (int i = 0; i < nd; ++i)
        digits[i] = rev[nd - 1 - i];
    char seg[64];
    int ns = 0;
    if (neg)
        seg[ns++] = '-';
    for (int i = 0; i < nd; ++i) {
        if (grouping && i > 0 && (nd - i) % 3 == 0)
            seg[ns++] = national().thousands_char;
        seg[ns++] = digits[i];
    }
    if (ns > p.int_places)
        return false;
    int at = 0;
    for (int i = 0; i < p.int_places - ns; ++i)
        out[at++] = ' ';
    std::memcpy(out + at, seg, static_cast<size_t>(ns));
    at += ns;
    if (p.decimals > 0) {
        out[at++] = national().decimal_char;
        put_digits(out + at, p.decimals, static_cast<long>(fp));
        at += p.decimals;
    }
    out[at] = 0;
    return true;
}

bool format_number(char* out, size_t size, int64_t value, const char* pic)
{
    NumPic p = analyse(pic);
    return format_number_ex(out, size, value, pic, p.grouping);
}

int parse_number(const char* text, const char* pic, int64_t* out)
{
    if (out)
        *out = 0;
    NumPic p = analyse(pic);
    if (!p.ok)
        return 12;
    if (!text)
        return 0;
    const char dec = national().decimal_char;
    const char th = national().thousands_char;
    // Trim blanks.
    const char* b = text;
    while (*b == ' ')
        ++b;
    const char* e = b + std::strlen(b);
    while (e > b && e[-1] == ' ')
        --e;
    if (b == e)
        return 0;

    int n_dec = 0, n_dot = 0;
    for (const char* s = b; s < e; ++s) {
        if (*s == ' ')
            return 8;
        if (*s == dec)
            ++n_dec;
        if (*s == '.')
            ++n_dot;
    }
    // The decimal point: the decimal character, or a lone '.' when the
    // decimal character is not there at all.
    char point = 0;
    if (p.decimals > 0) {
        if (n_dec > 1)
            return 5;
        if (n_dec == 1)
            point = dec;
        else if (n_dot == 1)
            point = '.';
    } else if (n_dec > 0 && !(p.grouping && dec == th)) {
        return 10;
    }

    bool neg = false, sign_seen = false, digit_seen = false, in_frac = false;
    uint64_t ip = 0;
    int int_digits = 0, frac_digits = 0;
    int64_t frac = 0;
    for (const char* s = b; s < e; ++s) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (c == '-' || c == '+') {
            if (sign_seen)
                return 6;
            if (digit_seen || in_frac)
                return 17;
            sign_seen = true;
            neg = c == '-';
        } else if (point && c == static_cast<unsigned char>(point)) {
            in_frac = true;
        } else if (c == static_cast<unsigned char>(th) || c == '.' || c == ',') {
            if (in_frac)
                return 5;
            // grouping marks in the integer part are taken as they come
            if (p.decimals == 0 && !p.grouping && c != static_cast<unsigned char>(th))
                return 10;
        } else if (cp_is_digit(c)) {
            digit_seen = true;
            if (in_frac) {
                if (frac_digits < 18)
                    frac = frac * 10 + (c - '0');
                ++frac_digits;
            } else {
                if (ip > 0 || c != '0')
                    ++int_digits;
                if (int_digits > 17)
                    return 12;
                ip = ip * 10 + (c - '0');
            }
        } else {
            return 12;
        }
    }
    if (frac_digits > p.decimals) {
        // Trailing zeros beyond the picture still count as decimals typed.
        return 18;
    }
    int64_t v =
        static_cast<int64_t>(ip) * pow10i(p.decimals) + frac * pow10i(p.decimals - frac_digits);
    if (neg)
        v = -v;
    char tmp[80];
    if (!format_number(tmp, sizeof tmp, v, pic))
        return 19;
    if (out)
        *out = v;
    return 0;
}

// ---------------------------------------------------------------- text

bool text_pic_is_input(const char* pic, int pos)
{
    if (!pic)
        return true;
    if (pos < 0 || static_cast<size_t>(pos) >= std::strlen(pic))
        return false;
    char c = pic[pos];
    return c == '9' || c == 'X' || c == '!';
}

int text_pic_accept(const char* pic, int pos, unsigned char c)
{
    if (c < 0x20)
        return -1;
    if (!pic)
        return c;
    if (!text_pic_is_input(pic, pos))
        return -1;
    switch (pic[pos]) {
    case '9': return cp_is_digit(c) || c == ' ' ? c : -1;
    case '!': return cp_upper(c);
    default: return c;
    }
}

}  // namespace kit
