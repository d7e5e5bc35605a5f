// The read-only text viewer of the till: the shop's notices "tiedoitu.txt"
// (menu action bc00_notices, till/actions.h) and documents printed to a file.
#pragma once

// Shows the file in a window over the screen but its last two rows: arrows,
// PgUp, PgDn, Home and End scroll, F10 shows the next page (on the last page
// it leaves), any other key leaves. 1 shown; 0 when the file is missing or
// empty (after a note). A memory file, read or window failure ends the
// program through the kit's fatal exit.
int nayta_tdsto(const char* file);
