// Shared state of the kit's core modules (not for programs).
#pragma once
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/screen.h"

namespace kit {

struct MemFile;

struct Window {
    int row = 0, col = 0, height = 1, width = 1;
    int attr = 1;  // attribute number
    Border border = Border::None;
    std::string title;
    bool shadow = false;
    int in_rows = 1, in_cols = 1;  // interior
    std::vector<Cell> cells;       // interior, row-major
    int cur_r = 0, cur_c = 0;      // text cursor
    bool shown = false;
    bool top_layer = false;  // error window, message line
    MemFile* mf = nullptr;   // browse content
    int mf_top = 0, mf_left = 0;
};

namespace detail {

// Screen life cycle (kit::start / kit::close).
void screen_open(int rows, int cols);
void screen_close();

// Something shown may have changed: the next refresh composes the screen.
void screen_touch();
// Refreshes only when something was touched since the last refresh (the
// keyboard polls between the lines of a list).
void screen_refresh_if_touched();

// Window registry and stacking.
void window_created(Window* w);
void window_destroyed(Window* w);
void window_raise(Window* w);        // on top of its layer
void window_lower_out(Window* w);    // out of the stack (hidden)
void set_print_transcript(bool on);  // kit.cpp
bool terminal_too_small();           // kit.cpp: the screen is not drawn then

Window* console_window();
Window* error_window();
Window* message_window();

// Resets what the headless tests read of the console.
std::string& transcript();
std::size_t& transcript_mark();

// Drawing helpers shared by window and screen modules.
void window_draw_memfile(Window* w);
void teletype(Window* w, const char* text, std::size_t len);

// Help file ownership (memfile module).
void help_files_free();

}  // namespace detail
}  // namespace kit
