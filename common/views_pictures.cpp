/*
 * Converts dates and penni amounts to and from text by picture, leaving the formatting itself to
 * the kit. Amounts need preparation first, since grouping dots and the "@--" ending are rewritten
 * into plain digit places.
 */
#include "common/views.h"

#include "common/strings.h"
#include "kit/picture.h"

#include <cstring>

int long_to_date(char* out, int32_t date, const char* picture)
{
    if (picture == nullptr)
        picture = kit::national().date_picture;
    if (date < 0)
        date = 0;
    size_t size = std::strlen(picture) + 1;
    return kit::format_date(out, size, date, picture) ? 1 : 0;
}

int date_to_long(const char* text, int32_t* out, const char* picture)
{
    if (picture == nullptr)
        picture = kit::national().date_picture;
    int32_t v = -1;
    if (!kit::parse_date(text, picture, &v)) {
        *out = -1;
        return 0;
    }
    *out = v;
    return 1;
}

int format_amount(char* out, int32_t amount, const char* picture)
{
    return format_amount(out, static_cast<int64_t>(amount), picture);
}

int format_amount(char* out, int64_t amount, const char* picture)
{
    char pic[52];
    // 51 characters and the NUL fill pic exactly.
    copy_max(pic, picture, 51);
    size_t len = std::strlen(pic);

    bool grouping = false;
    for (size_t i = 0; i < len; ++i) {
        if (pic[i] == '.') {
            // A dot becomes a digit place and only switches grouping on, so the result keeps the
            // picture's length.
            pic[i] = '#';
            grouping = true;
        }
    }
    bool whole_markka = false;
    if (len >= 3 && pic[len - 3] == '@' && pic[len - 2] == '-' && pic[len - 1] == '-') {
        // The penni are formatted as digits first and replaced below only when they are 00: 500
        // ends in "5,- " and 550 in "5,50".
        pic[len - 2] = '#';
        pic[len - 1] = '#';
        whole_markka = true;
    }
    if (!kit::format_number_ex(out, len + 1, amount, pic, grouping)) {
        copy_max(out, picture, 51);
        return 0;
    }
    size_t n = std::strlen(out);
    if (whole_markka && n >= 2 && out[n - 2] == '0' && out[n - 1] == '0') {
        out[n - 2] = '-';
        out[n - 1] = ' ';
    }
    return 1;
}

int exitmenu_act(kit::Menu*)
{
    return -2;
}
