// Advertisement lines printed at the end of receipts, read once at start-up
// from section *MAINOS of "tq14.cho" (keys "0 ", 1, 2, 3, 4).
#pragma once

namespace kit {
struct MemFile;
}

constexpr int ADVERT_MAX = 5;
constexpr int ADVERT_WIDTH = 70;

extern char advert_lines[ADVERT_MAX][ADVERT_WIDTH + 1];
extern int advert_count;

// "tq14.cho" in memory.
extern kit::MemFile* tq14_clist_mfp;

// Builds advert_lines from the document settings memory file; returns the
// count. Stops at the first missing key; empty values are skipped.
int rakenna_mainos_taulu();
