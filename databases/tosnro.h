// The voucher-number file "tosnro.log": the number of the last sale header
// the till stored or tried to store, read by the cash-day opening.
#pragma once

#include <cstdint>

// '0' switches the file off (option character 5); any other value leaves it on.
extern char voucher_file_switch;

// Replaces "tosnro.log" in the current directory with the line "<number>\n"
// for sale_header_buffer.myynti_nro. The new content goes to a temporary file
// in the same directory that is synced and renamed over the old one, so a
// crash or a power cut leaves either the old number or the new one (one
// sync: the directory is not synced). A file that cannot be
// written is skipped silently. Result 0.
int save_voucher_number();

// The number in "tosnro.log", or -1 when the file is missing, when reading
// its first line (at most 11 characters) reaches the end of the file (empty,
// or no line end), or when the number does not fit in 32 bits. Leading
// blanks are skipped and the conversion stops at the first non-digit.
int32_t read_voucher_number_file();

// Called between the synced temporary file and its rename; tests set it to
// stand in for a crash at that point. Normally null.
extern void (*tosnro_before_rename)();
