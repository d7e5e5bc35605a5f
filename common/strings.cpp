/*
 * Builds fixed-column text in buffers owned by the caller and reads 16-bit numbers from settings
 * texts. Most helpers limit what they take from the source and leave it to the caller to provide
 * room; copy_field is told the size of its target. Both number readers share one digit loop and
 * then clamp to the range of a short.
 */
#include "common/strings.h"

#include <cstring>
#include <string>

char* pad_and_append(char* text, const char* tail, int column)
{
    size_t len = std::strlen(text);
    // The sign test comes first because a negative column would turn into a huge size_t in the
    // comparison.
    while (column > 0 && len < static_cast<size_t>(column))
        text[len++] = ' ';
    text[len] = '\0';
    std::strcat(text, tail);
    return text;
}

int append_at_column(char* text, int column, const char* tail)
{
    if (column < 0)
        column = 0;
    size_t len = std::strlen(text);
    while (len < static_cast<size_t>(column))
        text[len++] = ' ';
    // Ends a padded text and cuts a longer one: "ABCDEF" with column 3 and tail "x" gives "ABCx".
    text[column] = '\0';
    std::strcat(text, tail);
    return 0;
}

char* copy_max(char* dest, const char* src, int n)
{
    if (n < 0)
        n = 0;
    size_t len = strnlen(src, static_cast<size_t>(n));
    // memmove allows source and target to overlap.
    std::memmove(dest, src, len);
    dest[len] = '\0';
    return dest;
}

void copy_field(char* dst, size_t dst_size, const char* src, size_t src_width)
{
    if (dst_size == 0)
        return;
    size_t n = strnlen(src, src_width);
    if (n > dst_size - 1)
        n = dst_size - 1;
    std::memmove(dst, src, n);
    std::memset(dst + n, 0, dst_size - n);
}

std::string field_text(const char* src, size_t width)
{
    return std::string(src, strnlen(src, width));
}

char* append_max(char* dest, const char* src, int n)
{
    if (n <= 0)
        return dest;
    // The cap also applies when the caller asks for more.
    if (n > 1023)
        n = 1023;
    size_t len = strnlen(src, static_cast<size_t>(n));
    size_t at = std::strlen(dest);
    std::memmove(dest + at, src, len);
    dest[at + len] = '\0';
    return dest;
}

int center_text(const char* source, char* text, int width)
{
    // source and text are often the same buffer.
    std::string src(source);
    int len = static_cast<int>(src.size());
    // Width 10 and length 3 give 5 - 1 = 4, which would leave 3 blanks on the right; the
    // correction below makes it 3 left and 4 right. Width 4 and length 10 give -3, returned with
    // the cut text.
    int m = width / 2 - len / 2;
    if (len > width) {
        copy_max(text, src.c_str(), width < 0 ? 0 : width);
        return m;
    }
    if (width - m - len < m)
        --m;
    std::memset(text, ' ', static_cast<size_t>(m));
    std::memcpy(text + m, src.data(), src.size());
    text[m + len] = '\0';
    return m;
}

namespace {

// The value of the digits s begins with; it stops growing past 16 bits.
long leading_digits(const char* s)
{
    // Growth stops at six digits, so v cannot overflow: "1234567" gives 123456, still far above
    // the clamp of the callers.
    long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if (v < 100000)
            v = v * 10 + (*s - '0');
    return v;
}

}  // namespace

short parse_digits(const char* s)
{
    long v = leading_digits(s);
    return static_cast<short>(v > 32767 ? 32767 : v);
}

short parse_short(const char* s)
{
    // Blanks and a sign are accepted here, unlike in parse_digits: " -40000" is read as -40000 and
    // clamped to -32768.
    while (*s == ' ')
        ++s;
    bool neg = false;
    if (*s == '-' || *s == '+')
        neg = *s++ == '-';
    long v = leading_digits(s);
    if (neg)
        v = -v;
    if (v > 32767)
        v = 32767;
    if (v < -32768)
        v = -32768;
    return static_cast<short>(v);
}
