// Shared state of the page engine's files (not for the list modules).
#pragma once
#include <cstdio>

namespace siv_detail {

struct engine_state {
    FILE* out = nullptr;
    char call_kind = 'L';       // kind of the running call
    char list_kind = 'L';       // kind the open list was started with
    bool screen_ready = false;  // the screen file holds a page of the current screen list
};
engine_state& state();

// Runs siv_prms.function_code; stores the return code and the counters.
void dispatch();

short body_lines_left();
// The row-length check and the write of one line with its newline.
void write_line(char* line);
void set_error(const char* text);

// Opens the output of a starting list (by the call's kind); false when it
// cannot be opened.
bool open_list_output();
// Empties the screen file and marks it as holding no page.
void discard_screen_file();

inline int clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace siv_detail
