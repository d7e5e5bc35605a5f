// String helpers of the common library: fixed-column line building, bounded
// copies and centring on caller-owned NUL-terminated CP437 buffers, plus two
// small screen helpers (a repeated beep, a message that waits for a key).
#pragma once
#include <cstddef>
#include <string>

// Appends blanks until `text` is at least `column` characters long, then
// appends `tail`. A longer text is not cut. Returns `text`.
char* pad_and_append(char* text, const char* tail, int column);

// Pads or cuts `text` to exactly `column` characters (a negative column counts
// as 0), then appends `tail`. Returns 0.
int append_at_column(char* text, int column, const char* tail);

// Copies at most n characters and always terminates (dest needs n + 1 bytes).
char* copy_max(char* dest, const char* src, int n);

// Copies a record text that may fill its whole width without a NUL: at most
// src_width bytes of src, cut to dst_size - 1; the rest of dst is zeroed.
void copy_field(char* dst, size_t dst_size, const char* src, size_t src_width);
template <size_t N, size_t M>
void copy_field(char (&dst)[N], const char (&src)[M])
{
    copy_field(dst, N, src, M);
}

// The text of a record field that may fill its whole width without a NUL.
std::string field_text(const char* src, size_t width);

// Appends at most n characters of src (src is taken up to 1023 characters).
char* append_max(char* dest, const char* src, int n);

// Centres `source` in `width` columns into `text` (the two may be the same
// buffer): `text` becomes m blanks followed by the source. A source longer
// than the width is cut to the width. Returns the left margin m, which is
// negative for an over-long source.
int center_text(const char* source, char* text, int width);

// A decimal number of a settings text: leading blanks, an optional sign,
// digits up to the first non-digit (none give 0), kept inside 16 bits.
short parse_short(const char* s);

// A layout number of the list settings: the digits the text begins with
// (none, as before a sign, give 0), kept inside 16 bits.
short parse_digits(const char* s);

// Sounds the screen kit's beep n times (nothing for n <= 0).
void beep_times(int n);

// Shows `text` in the error window, waits for any key, closes the window.
void error_note(const char* text);

// Shows at most 79 characters of `text` from the first column of the error
// window, waits for any key, closes the window. Returns the yes letter 'k'.
char message_wait(const char* text, const char* unused = nullptr);
