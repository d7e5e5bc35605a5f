// The kit's facade: start and close, exits, the kit error number, keys, time,
// the console.  Include the other kit headers for windows, menus, memory files.
#pragma once
#include <cstdarg>
#include <cstdint>
#include "kit/backend.h"
#include "kit/config.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace kit {

// Action codes of forms and handlers.
constexpr int AC_CONTINUE = 32000;
constexpr int AC_EXIT = 32001;
constexpr int AC_QUIT = 32002;
constexpr int AC_SAMEITEM = 32013;

// Kit error numbers.
constexpr int KE_NONE = 0, KE_MEMORY = 1, KE_NOT_FOUND = 2, KE_DEFINITION = 3, KE_BINDING = 4;

using ConfigCallback = void (*)();

// Starts the kit once: resets the configuration, runs the callback, opens the
// backend (TQ_KIT=headless: the scripted grid of TQ_KEYS / TQ_SCREEN_DUMP /
// TQ_NOW; else the terminal), registers the exit hook and the SIGINT, SIGTERM,
// SIGHUP and SIGQUIT handlers.  0 done, -1 when no terminal could be opened.
int start(ConfigCallback config_callback = nullptr);
// Starts with a given backend (the tests' headless start uses it).
int start_with(std::unique_ptr<Backend> b, ConfigCallback config_callback = nullptr);
bool started();
// Frees the kit's windows, gives the terminal back and prints the console
// transcript (since the last clear_screen) on the real stdout as UTF-8.
void close();

// Writes both texts on the bottom lines, closes the kit, exit code 1.
[[noreturn]] void fatal(const char* text1, const char* text2);
// Closes the kit and ends the program with code (through the hook).
[[noreturn]] void terminate(int code);
// Replaces what terminate does after closing (tests throw); returns the old
// hook.  nullptr restores std::exit.  A hook must not return.
using TerminateHook = void (*)(int code);
TerminateHook set_terminate_hook(TerminateHook hook);

// Kit error number of the last kit call that failed (KE_*).
int error();
void set_error(int e);
void reset_error();

// Waits for a key and returns it (refreshes the screen first); clicks of the
// mouse are passed over.
int wait_key();
// Waits for a key or a click (keys.h: is_click) and returns it; forms take
// clicks on their buttons so.
int wait_event();
// The key waiting, without taking it; 0 when none (a click is dropped).
int key_waiting();
// Keys wait_key has given so far: whether the user has acted since a moment.
long keys_read();
// Delay in hundredths of a second; under 5 no wait.
void delay(int hundredths);
void beep();

// The programs' clock: date YYYYMMDD, time HHMMSS.
int32_t today();
int32_t time_of_day();
DateTime now();

// 3 colour, 7 monochrome (TQ_MONO=1 forces 7).
int video_mode();

// Console output (the programs' standard output while the kit runs): teletype
// on the bottom layer of the screen and into the transcript.
int console_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int console_vprintf(const char* fmt, va_list ap);
void console_print(const char* text);
// Console text cursor (screen coordinates), e.g. to the last row before close.
void console_goto(int row, int col);
// The transcript since the last clear_screen (CP437) and the whole one.
const char* console_transcript();
const char* console_transcript_all();

}  // namespace kit
