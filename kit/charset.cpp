/*
 * Turns CP437 bytes into Unicode and UTF-8 and back, sorts bytes into character classes, and
 * reads, writes and wraps text. Two glyph tables give the forward mapping; a sorted reverse table
 * is built from them on first use, as are the case and class tables. Reading a text file runs in a
 * fixed order: find the name, pick the size limit, open and check the file, read it, cut it at
 * Ctrl-Z, then choose between UTF-8 and raw CP437. The opening and reading steps leave their
 * failure sentence in one shared string, which the next open clears or replaces.
 */
#include "kit/charset.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace kit {
namespace {

// Glyphs of 0x00-0x1F (0x00 shows as blank) and of 0x80-0xFF, as code points.
constexpr char32_t kLow[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
// Indexed by byte minus 0x80: byte 0xE1 is entry 0x61, the sharp s U+00DF.
constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
constexpr char32_t kDel = 0x2302;

using Pair = std::pair<char32_t, unsigned char>;

// Reverse map of the glyphs (sorted by code point).
const std::array<Pair, 32 + 128>& reverse_table()
{
    // Exactly 31 + 1 + 128 entries fill the array. Byte 0 is left out because it shows as a blank,
    // and U+0020 must map back to 0x20.
    static const std::array<Pair, 32 + 128> table = [] {
        std::array<Pair, 32 + 128> t{};
        size_t n = 0;
        for (int b = 1; b < 32; ++b)
            t[n++] = {kLow[b], static_cast<unsigned char>(b)};
        t[n++] = {kDel, 0x7F};
        for (int b = 0; b < 128; ++b)
            t[n++] = {kHigh[b], static_cast<unsigned char>(0x80 + b)};
        // The binary search in unicode_to_cp437 depends on this order.
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

// Lower-case byte -> upper-case byte for the letters that have both forms.
constexpr std::pair<unsigned char, unsigned char> kCasePairs[] = {
    {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
    {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};

struct CaseTables {
    unsigned char upper[256];
    unsigned char lower[256];
    unsigned char flags[256];  // 1 alpha, 2 digit, 4 upper, 8 lower, 16 space
};
enum : unsigned char { F_ALPHA = 1, F_DIGIT = 2, F_UPPER = 4, F_LOWER = 8, F_SPACE = 16 };

// The tables are built on the first call and shared by the cp_ functions after that. An unsigned
// char index cannot leave the 256 entries.
const CaseTables& tables()
{
    static const CaseTables t = [] {
        CaseTables c{};
        // Each byte starts as its own upper and lower form, so digits, signs and letters without a
        // partner pass through cp_upper and cp_lower unchanged.
        for (int i = 0; i < 256; ++i) {
            c.upper[i] = c.lower[i] = static_cast<unsigned char>(i);
        }
        for (int i = 'a'; i <= 'z'; ++i) {
            c.upper[i] = static_cast<unsigned char>(i - 32);
            c.lower[i - 32] = static_cast<unsigned char>(i);
            c.flags[i] |= F_ALPHA | F_LOWER;
            c.flags[i - 32] |= F_ALPHA | F_UPPER;
        }
        for (int i = '0'; i <= '9'; ++i)
            c.flags[i] |= F_DIGIT;
        // 0xFF counts as space because its glyph is the no-break blank U+00A0.
        for (int i : {0x20, 0x09, 0x0A, 0x0D, 0x0C, 0x0B, 0xFF})
            c.flags[i] |= F_SPACE;
        // Accented letters: 0x80-0x9A and 0xA0-0xA5; sharp s.
        for (int i = 0x80; i <= 0x9A; ++i)
            c.flags[i] |= F_ALPHA | F_LOWER;
        for (int i = 0xA0; i <= 0xA5; ++i)
            c.flags[i] |= F_ALPHA | F_LOWER;
        c.flags[0xE1] |= F_ALPHA | F_LOWER;
        // The ranges above marked these capitals as lower case, so this must run after them. For
        // 0x8E the flags go from alpha and lower (9) to alpha and upper (5).
        for (int i : {0x80, 0x8E, 0x8F, 0x90, 0x92, 0x99, 0x9A, 0xA5}) {
            c.flags[i] = static_cast<unsigned char>((c.flags[i] & ~F_LOWER) | F_UPPER);
        }
        // Letters outside the pairs keep their own byte: 0x85 (a with grave) is a lower-case
        // letter, yet cp_upper returns 0x85.
        for (auto [lo, up] : kCasePairs) {
            c.upper[lo] = up;
            c.lower[up] = lo;
        }
        return c;
    }();
    return t;
}

}  // namespace

char32_t cp437_to_unicode(unsigned char b)
{
    if (b < 0x20)
        return kLow[b];
    if (b < 0x7F)
        return b;
    if (b == 0x7F)
        return kDel;
    return kHigh[b - 0x80];
}

int unicode_to_cp437(char32_t cp)
{
    // Bytes below 0x80 skip the table, so two characters can give one byte: U+0009 and the circle
    // U+25CB both become 9.
    if (cp < 0x80)
        return static_cast<int>(cp);
    const auto& t = reverse_table();
    // The comparison looks at the code point alone, so the 0 in the probe pair has no effect.
    auto it = std::lower_bound(t.begin(), t.end(), Pair{cp, 0},
                               [](const Pair& a, const Pair& b) { return a.first < b.first; });
    if (it != t.end() && it->first == cp)
        return it->second;
    return -1;
}

// Writes no terminating NUL; the caller must use the returned count. U+00E4 becomes 0xC3 0xA4: the
// top bits 3 go into 0xC0, the low six bits 0x24 into 0x80.
std::size_t utf8_encode(char32_t cp, char out[4])
{
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    // Surrogates lie inside the three-byte range, so they have to be turned away before that
    // branch.
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return 0;
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp <= 0x10FFFF) {
        out[0] = static_cast<char>(0xF0 | (cp >> 18));
        out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (cp & 0x3F));
        return 4;
    }
    return 0;
}

// *cp is written only on success; after a return of 0 the caller must not read it. Empty input
// also returns 0.
std::size_t utf8_decode(std::string_view s, char32_t* cp)
{
    if (s.empty())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    unsigned char b0 = p[0];
    if (b0 < 0x80) {
        *cp = b0;
        return 1;
    }
    // The lead byte settles the length, the first payload bits and the smallest value that needs
    // this length.
    std::size_t len;
    char32_t v;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, v = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, v = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, v = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte (0x80-0xBF) or a byte from 0xF8 up cannot start a character.
        return 0;
    }
    // Must come before the loop, which reads up to p[len - 1].
    if (s.size() < len)
        return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    // The minimum catches overlong forms: 0xC1 0x81 decodes to 0x41, below 0x80, and is refused.
    // The upper bound is needed because four bytes can carry values up to 0x1FFFFF.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    *cp = v;
    return len;
}

bool utf8_valid(std::string_view s)
{
    while (!s.empty()) {
        char32_t cp;
        std::size_t n = utf8_decode(s, &cp);
        if (n == 0)
            return false;
        s.remove_prefix(n);
    }
    return true;
}

std::string to_utf8(std::string_view cp437)
{
    std::string out;
    out.reserve(cp437.size() + cp437.size() / 2);
    for (char ch : cp437) {
        auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F) {
            out.push_back(ch);
            continue;
        }
        // Line ends and tabs stay themselves in files; on screen the backend maps
        // control bytes to glyphs cell by cell.
        if (b == '\n' || b == '\t' || b == '\r') {
            out.push_back(ch);
            continue;
        }
        // The glyph tables hold no code point above U+FFFF and no surrogate, so a glyph takes one
        // to three bytes and the encoder does not return 0 here.
        char buf[4];
        out.append(buf, utf8_encode(cp437_to_unicode(b), buf));
    }
    return out;
}

// The view must not point into *out, which is cleared before the input is read.
bool from_utf8(std::string_view utf8, std::string* out)
{
    out->clear();
    // Each character uses at least one input byte and yields one output byte, so this is enough
    // room.
    out->reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t cp;
        std::size_t n = utf8_decode(utf8, &cp);
        if (n == 0)
            return false;
        int b = unicode_to_cp437(cp);
        if (b < 0)
            return false;
        out->push_back(static_cast<char>(b));
        utf8.remove_prefix(n);
    }
    return true;
}

std::string from_utf8_lenient(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t cp;
        std::size_t n = utf8_decode(utf8, &cp);
        if (n == 0) {
            out.push_back('?');
            utf8.remove_prefix(1);
            continue;
        }
        int b = unicode_to_cp437(cp);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
        utf8.remove_prefix(n);
    }
    return out;
}

bool cp_is_alpha(unsigned char b)
{
    return tables().flags[b] & F_ALPHA;
}
bool cp_is_digit(unsigned char b)
{
    return tables().flags[b] & F_DIGIT;
}
bool cp_is_alnum(unsigned char b)
{
    return tables().flags[b] & (F_ALPHA | F_DIGIT);
}
bool cp_is_upper(unsigned char b)
{
    return tables().flags[b] & F_UPPER;
}
bool cp_is_lower(unsigned char b)
{
    return tables().flags[b] & F_LOWER;
}
bool cp_is_space(unsigned char b)
{
    return tables().flags[b] & F_SPACE;
}
// Everything from 0x80 up counts as printable, also 0xFF, which cp_is_space accepts too.
bool cp_is_print(unsigned char b)
{
    return b >= 0x20 && b != 0x7F;
}
unsigned char cp_upper(unsigned char b)
{
    return tables().upper[b];
}
unsigned char cp_lower(unsigned char b)
{
    return tables().lower[b];
}
bool cp_equal_nocase(unsigned char a, unsigned char b)
{
    return cp_upper(a) == cp_upper(b);
}

std::string find_file_nocase(const std::string& path)
{
    struct stat st;
    // Any existing entry will do here, even a directory; open_regular_file checks the kind later.
    if (::stat(path.c_str(), &st) == 0)
        return path;
    std::string dir = ".";
    std::string base = path;
    auto slash = path.rfind('/');
    if (slash != std::string::npos) {
        // A slash at position 0 means the root directory, where the text before the slash would be
        // empty.
        dir = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
    }
    if (base.empty())
        return {};
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (struct dirent* e = ::readdir(d)) {
        // With several names that differ only in case, the first one the directory listing yields
        // wins.
        if (::strcasecmp(e->d_name, base.c_str()) == 0) {
            // The caller's directory part is kept as written, and a bare name stays bare without
            // "./" in front.
            found = slash == std::string::npos ? std::string(e->d_name)
                                               : path.substr(0, slash + 1) + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

namespace {
std::string g_file_fault;

bool ends_with_nocase(const std::string& s, const char* tail)
{
    std::size_t n = std::strlen(tail);
    // The length test comes first so that the pointer cannot fall before the start of a short
    // name.
    return s.size() >= n && ::strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// "1 MB", "256 kB"
std::string size_text(std::size_t bytes)
{
    // Only whole megabytes are shown as MB; other sizes are rounded up to kB, so 1536 * 1024 bytes
    // gives "1536 kB" and 1 byte gives "1 kB".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    return std::to_string((bytes + 1023) >> 10) + " kB";
}

// Returns -1 so that open_regular_file can pass it straight on as its result. The text in what is
// appended unconverted and must already be CP437.
int fault(const std::string& path, const char* what)
{
    // Sentences of the file's name go to the screen: CP437 like all text.
    g_file_fault = "Tiedosto '" + from_utf8_lenient(path) + "' " + what;
    return -1;
}
}  // namespace

std::size_t text_file_limit(const std::string& path)
{
    if (ends_with_nocase(path, ".dlb"))
        return 1u << 20;
    if (ends_with_nocase(path, ".hlp"))
        return 512u << 10;
    if (ends_with_nocase(path, ".$$$"))  // a list the programs wrote for the viewer
        return 8u << 20;
    return 256u << 10;
}

// The pointer refers to the shared string, so copy the text if it must outlast the next open or
// read.
const char* file_fault()
{
    return g_file_fault.c_str();
}

// The caller owns the returned descriptor and must close it. Kind and size are checked on the open
// descriptor, not on the name, so they hold for the very file that will be read.
int open_regular_file(const std::string& path, std::size_t limit)
{
    g_file_fault.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fault(path, errno == ENOENT ? "puuttuu" : "ei ole luettavissa");
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fault(path, "ei ole tavallinen tiedosto");
    }
    // A file of exactly limit bytes is accepted.
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        ::close(fd);
        return fault(path, ("on liian suuri (yli " + size_text(limit) + ")").c_str());
    }
    // The non-blocking mode was needed only for the open itself.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool read_text_file(const std::string& path, std::string* out_cp437)
{
    // Cleared first, so the output is empty after any failure.
    out_cp437->clear();
    std::string name = find_file_nocase(path);
    if (name.empty()) {
        fault(path, "puuttuu");
        return false;
    }
    const std::size_t limit = text_file_limit(name);
    int fd = open_regular_file(name, limit);
    if (fd < 0)
        return false;
    std::string raw;
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        raw.append(buf, static_cast<std::size_t>(n));
        // The size check at opening saw only the length at that moment, so the limit is applied
        // again to what has arrived.
        if (raw.size() > limit) {  // grew while read
            ::close(fd);
            fault(name, ("on liian suuri (yli " + size_text(limit) + ")").c_str());
            return false;
        }
    }
    ::close(fd);
    if (!ok) {
        fault(name, "ei ole luettavissa");
        return false;
    }
    // Cut before the UTF-8 test, so bytes after Ctrl-Z have no say in which encoding is chosen.
    auto eof = raw.find('\x1a');
    if (eof != std::string::npos)
        raw.resize(eof);
    std::string text;
    // The choice covers the whole file: a single invalid sequence makes all of it CP437.
    if (utf8_valid(raw)) {
        std::string_view v(raw);
        // Without this the byte order mark, which has no CP437 form, would become a '?' at the
        // start of the text.
        if (v.substr(0, 3) == "\xEF\xBB\xBF")
            v.remove_prefix(3);
        text = from_utf8_lenient(v);
    } else {
        text = std::move(raw);
    }
    out_cp437->reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before LF goes: "a\r\r\nb" becomes "a\r\nb", and a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out_cp437->push_back(text[i]);
    }
    return true;
}

// "one two three" at width 6 gives "one", "two", "three"; at width 7 it gives "one two", "three".
// Empty or all-blank text gives no rows, and a line feed counts as an ordinary character.
std::vector<std::string> wrap_words(const std::string& text, int width)
{
    std::vector<std::string> rows;
    // A width of zero would leave end equal to at, and the loop would not end.
    if (width < 1)
        width = 1;
    const size_t w = static_cast<size_t>(width);
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size())
            break;
        size_t end = std::min(text.size(), at + w);
        // The cut would fall inside a word, so it moves back to the last blank. When there is none
        // after at, the word is longer than the row and is cut: "abcdefgh" at width 3 gives "abc",
        // "def", "gh".
        if (end < text.size() && text[end] != ' ') {
            size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > at)
                end = blank;
        }
        std::string row = text.substr(at, end - at);
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
        at = end;
    }
    return rows;
}

bool write_text_file_utf8(const std::string& path, std::string_view cp437, bool append)
{
    FILE* f = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (!f)
        return false;
    std::string u = to_utf8(cp437);
    bool ok = std::fwrite(u.data(), 1, u.size(), f) == u.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // errors that appear when buffered data is written out.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace kit
