// Test side of the headless backend: scripted keys, checkpoints, the screen
// read back cell by cell, recorded beeps and delays, a clock set by the test.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>
#include "kit/backend.h"
#include "kit/kit.h"

namespace kit::test {

// Thrown when the kit waits for a key and the script has none left.
struct OutOfKeys : std::runtime_error {
    OutOfKeys() : std::runtime_error("kit::test::OutOfKeys: the key script ran out") {}
};
// Thrown by the terminate hook that throw_on_terminate() installs.
struct Terminated : std::runtime_error {
    int code;
    explicit Terminated(int c) : std::runtime_error("kit::terminate"), code(c) {}
};

// Starts the kit on a headless grid (closing a running kit first).
void start_headless(int rows = 25, int cols = 80, ConfigCallback config_callback = nullptr);
// Closes the kit (no transcript printed) and restores std::exit as terminate.
void stop();
// kit::terminate throws Terminated{code} from now on (until stop()).
void throw_on_terminate();

// The key script: keys in order; a checkpoint runs when the kit next waits
// for a key after the keys queued before it. The keys after a checkpoint are
// typed at that wait: key_waiting() sees none of them before it.
void keys(std::initializer_list<int> ks);
void key(int k);
// A key typed while the program runs on without waiting: key_waiting() sees
// it only after `polls` polls that found nothing.
void key_after_polls(int polls, int k);
void type(const char* cp437);  // each byte as a key
void at_wait(std::function<void()> checkpoint);
// The terminal becomes rows x cols at this point of the script (the grid
// itself keeps its size; what lies outside the terminal is not seen).
void resize(int rows, int cols);
int keys_left();
void clear_keys();

// The composed screen (refreshed first).
Cell cell(int r, int c);
std::string row(int r);  // CP437 text of a row
bool find(const char* cp437, int* r = nullptr, int* c = nullptr);
std::string dump_utf8();  // whole screen, rows ended by '\n'

int beeps();
const std::vector<int>& delays();  // hundredths, as asked (also those under 5)
std::string console();             // transcript since the last clear
std::string console_all();
int flushes();  // backend flushes so far
int polls();    // key_waiting() polls of the backend so far

void set_now(int32_t yyyymmdd, int32_t hhmmss);
void set_video_mode(int mode);

// Cursor state as the backend has it.
bool cursor_visible();
void cursor_pos(int* r, int* c);

}  // namespace kit::test
