// Code page 437 inside, Unicode/UTF-8 at the edges (terminal, text files).
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include <string_view>

namespace kit {

// The glyph a CP437 byte shows: 0x00 as blank, control bytes as PC glyphs.
char32_t cp437_to_unicode(unsigned char b);
// The CP437 byte of a Unicode character; -1 when it has none.  Control
// characters 0x01-0x1F and 0x7F map to themselves.
int unicode_to_cp437(char32_t cp);

// UTF-8 codec.  encode returns the byte count (1-4; 0 for an invalid code point).
std::size_t utf8_encode(char32_t cp, char out[4]);
// Decodes one character from s; returns bytes used, 0 when the bytes at s are
// not valid UTF-8 (overlong, surrogate, truncated, > U+10FFFF).
std::size_t utf8_decode(std::string_view s, char32_t* cp);
bool utf8_valid(std::string_view s);

// CP437 text to UTF-8 (every byte shows as its glyph; NUL as blank).
std::string to_utf8(std::string_view cp437);
// UTF-8 to CP437.  Strict: false on invalid UTF-8 or a character without a
// CP437 form (out then holds what was converted).  Lenient: such characters
// (and invalid bytes) become '?'.
bool from_utf8(std::string_view utf8, std::string* out);
std::string from_utf8_lenient(std::string_view utf8);

// CP437 character classes and case tables (never <cctype> on CP437 bytes).
bool cp_is_alpha(unsigned char b);
bool cp_is_digit(unsigned char b);
bool cp_is_alnum(unsigned char b);
bool cp_is_upper(unsigned char b);
bool cp_is_lower(unsigned char b);
bool cp_is_space(unsigned char b);
bool cp_is_print(unsigned char b);
unsigned char cp_upper(unsigned char b);
unsigned char cp_lower(unsigned char b);
// Case-insensitive compare of two CP437 bytes.
bool cp_equal_nocase(unsigned char a, unsigned char b);

// The name of an existing file: path as given, else a case-insensitive match
// in its directory (files copied from DOS may be "TQ10.CHO").  Empty when none.
std::string find_file_nocase(const std::string& path);

// The largest text file read, by kind: choice files (".cho") 256 kB, help
// files (".hlp") 512 kB, designer libraries (".dlb") 1 MB, the viewer's list
// files (".$$$") 8 MB, any other 256 kB.
std::size_t text_file_limit(const std::string& path);

// Opens a file for reading only when it is a regular file of at most limit
// bytes: a FIFO, a device (also behind a symbolic link) or a directory never
// blocks nor is read. The descriptor (blocking), or -1 with file_fault() set.
int open_regular_file(const std::string& path, std::size_t limit);

// Why the last open_regular_file or read_text_file failed, a Finnish
// sentence naming the file; "" after a success.
const char* file_fault();

// Reads a text file into CP437: UTF-8 when the file is valid UTF-8, else its raw
// bytes as CP437.  Reading stops at Ctrl-Z; a CR before LF is dropped.  Tries
// the name case-insensitively (find_file_nocase).  Only a regular file within
// text_file_limit is read.  False (file_fault() tells why) when it cannot be.
bool read_text_file(const std::string& path, std::string* out_cp437);

// Cuts text into rows of at most `width` characters between words; a word
// longer than a row is cut at the width. Blanks where a row ends go.
std::vector<std::string> wrap_words(const std::string& text, int width);

// Writes CP437 text to a file as UTF-8 (for files people read).
bool write_text_file_utf8(const std::string& path, std::string_view cp437, bool append = false);

}  // namespace kit
