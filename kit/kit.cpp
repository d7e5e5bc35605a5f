/*
 * Runs the life of the kit and passes input, time and console text between programs and the
 * current backend. start() and start_with() both set up the configuration and hand a backend to
 * begin(); close() undoes this and is reached from terminate() and at process exit too. Input
 * calls refresh the screen before they ask the backend, and handle a terminal resize themselves,
 * so callers never see K_RESIZE. Console text goes into a transcript, whose tail is printed once
 * the backend has shut down.
 */
#include "kit/kit.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/time.h>
#include <unistd.h>

#include "kit/backend_headless.h"
#include "kit/charset.h"
#include "kit/core_internal.h"
#include "kit/window.h"

namespace kit {
namespace {

struct KitState {
    bool started = false;
    // Set while a shutdown is under way, so that close() and on_signal() do not begin a second
    // one.
    bool closing = false;
    bool hooks_installed = false;
    bool print_transcript = true;
    // Stays after close() until begin() or set_backend() replaces it, so calls that need a running
    // kit test started as well.
    std::unique_ptr<Backend> backend;
    TerminateHook hook = nullptr;
    int error = 0;
};

KitState& K()
{
    static KitState k;
    return k;
}

void write_all(int fd, const std::string& s)
{
    const char* p = s.data();
    std::size_t left = s.size();
    while (left > 0) {
        // write() may take only part of the data, hence the loop; an error drops the rest.
        ssize_t n = ::write(fd, p, left);
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::string transcript_tail_utf8()
{
    const std::string& t = detail::transcript();
    // substr() throws when the start lies past the end, so the mark is limited to the length.
    std::size_t mark = std::min(detail::transcript_mark(), t.size());
    return to_utf8(std::string_view(t).substr(mark));
}

void on_exit()
{
    if (K().started)
        close();
}

void on_signal(int sig)
{
    auto& k = K();
    if (k.started && !k.closing) {
        // Takes a shorter way than close(): no screen dump and no freeing of help files or screen,
        // just the backend shutdown and the transcript.
        k.closing = true;
        if (k.backend)
            k.backend->shutdown();
        if (k.print_transcript)
            write_all(1, transcript_tail_utf8());
        k.started = false;
    }
    // With the default action back, the raised signal ends the process once this handler returns,
    // and the parent sees death by that signal.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void install_hooks()
{
    auto& k = K();
    // begin() runs at every start, while the exit handler must be registered only once per
    // process.
    if (k.hooks_installed)
        return;
    k.hooks_installed = true;
    // K() has built its static object before this call, so on_exit() runs before that object is
    // destroyed.
    std::atexit(on_exit);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        ::sigaction(sig, &sa, nullptr);
}

int begin(std::unique_ptr<Backend> b)
{
    auto& k = K();
    k.backend = std::move(b);
    k.closing = false;
    k.error = 0;
    // A headless backend brings its own grid size; others get the standard one. b must not be
    // null.
    detail::screen_open(k.backend->headless() ? k.backend->rows() : SCREEN_ROWS,
                        k.backend->headless() ? k.backend->cols() : SCREEN_COLS);
    k.started = true;
    install_hooks();
    screen_refresh();
    return 0;
}

}  // namespace

DateTime local_now()
{
    struct timeval tv;
    ::gettimeofday(&tv, nullptr);
    struct tm tm;
    time_t t = tv.tv_sec;
    ::localtime_r(&t, &tm);
    // Packed as decimal digits: 14:07:09 becomes 140709. tm_year counts from 1900 and tm_mon from
    // 0; 250000 microseconds give 25 hundredths.
    return {(tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday,
            tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec, static_cast<int>(tv.tv_usec / 10000)};
}

Backend* backend()
{
    return K().backend.get();
}

std::unique_ptr<Backend> set_backend(std::unique_ptr<Backend> b)
{
    // Only swaps the pointers: neither backend is shut down or started, and the caller owns the
    // old one.
    std::unique_ptr<Backend> old = std::move(K().backend);
    K().backend = std::move(b);
    return old;
}

int start(ConfigCallback config_callback)
{
    // A running kit is kept and config_callback is not called, unlike in start_with(), which
    // closes it and starts anew.
    if (K().started)
        return 0;
    reset_config();
    if (config_callback)
        config_callback();
    std::unique_ptr<Backend> b = make_env_headless_backend();
    if (!b)
        b = make_curses_backend(SCREEN_ROWS, SCREEN_COLS);
    if (!b) {
        std::string msg = to_utf8(general_text(TXT_NO_SCREEN));
        msg += std::getenv("TERM") ? std::getenv("TERM") : "";
        msg += ")\n";
        write_all(2, msg);
        return -1;
    }
    // start_headless() may have turned this off, and close() does not turn it back on.
    K().print_transcript = true;
    return begin(std::move(b));
}

int start_with(std::unique_ptr<Backend> b, ConfigCallback config_callback)
{
    if (K().started)
        close();
    reset_config();
    if (config_callback)
        config_callback();
    return begin(std::move(b));
}

bool started()
{
    return K().started;
}

void close()
{
    auto& k = K();
    if (!k.started || k.closing)
        return;
    k.closing = true;
    if (k.backend && k.backend->headless())
        write_screen_dump();
    // Taken before the teardown but written after the backend shutdown, so the text does not land
    // on a screen still in use.
    std::string tail = transcript_tail_utf8();
    detail::help_files_free();
    detail::screen_close();
    if (k.backend)
        k.backend->shutdown();
    k.started = false;
    k.closing = false;
    if (k.print_transcript && !tail.empty()) {
        // write() bypasses the stdio buffer, so earlier stdout text is flushed first to keep the
        // order.
        std::fflush(stdout);
        write_all(1, tail);
    }
}

void fatal(const char* text1, const char* text2)
{
    if (K().started) {
        // Also puts both texts in the transcript, so they are printed again when terminate()
        // closes the kit, if printing is on.
        console_printf("%s\n%s\n", text1 ? text1 : "", text2 ? text2 : "");
        message_show(text1 ? text1 : "", false);
        error_show(text2 ? text2 : "", false, false);
        screen_refresh();
    } else {
        std::string u =
            to_utf8(std::string(text1 ? text1 : "") + "\n" + (text2 ? text2 : "") + "\n");
        write_all(2, u);
    }
    terminate(1);
}

void terminate(int code)
{
    // The hook finds the kit already closed. If it returns, the process still exits, and on_exit()
    // has nothing left to do.
    close();
    if (TerminateHook h = K().hook)
        h(code);
    std::exit(code);
}

TerminateHook set_terminate_hook(TerminateHook hook)
{
    TerminateHook old = K().hook;
    K().hook = hook;
    return old;
}

int error()
{
    return K().error;
}
void set_error(int e)
{
    K().error = e;
}
void reset_error()
{
    K().error = 0;
}

namespace {
bool g_too_small = false;
// Counts clicks too, but not keys dropped while the terminal is too small; a restart does not
// reset it.
long g_keys_read = 0;

// While the terminal is smaller than the screen: a note on what is visible,
// keys typed meanwhile dropped; once it is large enough the screen whole.
void wait_for_room(Backend* b)
{
    for (;;) {
        int rows = 0, cols = 0;
        b->terminal_size(&rows, &cols);
        if (rows >= b->rows() && cols >= b->cols())
            break;
        g_too_small = true;
        std::string text = size_text(TXT_SHRUNK, b->cols(), b->rows(), cols, rows);
        b->show_note(wrap_words(text, std::max(1, cols)));
        // Each key that is not a resize is answered with a beep and lost; after a resize the outer
        // loop measures again.
        while (b->read_key() != K_RESIZE)
            b->beep();
    }
    // Skipped when the first measurement already fits, so a harmless resize causes no full redraw
    // here.
    if (g_too_small) {
        g_too_small = false;
        b->invalidate();
        screen_refresh();
    }
}
}  // namespace

namespace detail {
bool terminal_too_small()
{
    return g_too_small;
}
}  // namespace detail

int wait_key()
{
    for (;;) {
        int k = wait_event();
        if (!is_click(k))
            return k;
    }
}

int wait_event()
{
    Backend* b = backend();
    // Esc without a running kit lets loops that wait for a way out end instead of hanging.
    if (!K().started || !b)
        return K_ESC;
    screen_refresh();
    for (;;) {
        int k = b->read_key();
        if (k != K_RESIZE) {
            ++g_keys_read;
            return k;
        }
        wait_for_room(b);
    }
}

long keys_read()
{
    return g_keys_read;
}

int key_waiting()
{
    Backend* b = backend();
    if (!K().started || !b)
        return 0;
    // Polled once a line by lists: a screen that has not changed is not
    // composed again.
    detail::screen_refresh_if_touched();
    for (;;) {
        int k = b->poll_key();
        if (is_click(k)) {
            b->read_key();  // nothing polls for a click
            continue;
        }
        // poll_key() leaves the key queued, so the next wait_event() still gets it. That is why
        // clicks and resizes are removed with read_key().
        if (k != K_RESIZE)
            return k;
        b->read_key();  // takes the resize
        // Blocks until the terminal is large enough, even though this function otherwise only
        // polls.
        wait_for_room(b);
    }
}

void delay(int hundredths)
{
    Backend* b = backend();
    if (!K().started || !b)
        return;
    screen_refresh();
    b->sleep(hundredths);
}

void beep()
{
    if (Backend* b = backend())
        b->beep();
}

DateTime now()
{
    if (Backend* b = backend())
        return b->now();
    // Before there is a backend, a throwaway headless one supplies the time.
    HeadlessBackend clock(1, 1);
    return clock.now();
}
int32_t today()
{
    return now().date;
}
int32_t time_of_day()
{
    return now().time;
}

int video_mode()
{
    Backend* b = backend();
    return b ? b->video_mode() : 3;
}

void console_print(const char* text)
{
    if (!text)
        return;
    // Recorded even when no console window is open.
    detail::transcript().append(text);
    if (Window* w = detail::console_window()) {
        detail::teletype(w, text, std::strlen(text));
        int r, c;
        window_text_cursor(w, &r, &c);
        // The text cursor may stand just past the last column; on 80 columns it is shown at 79 at
        // most.
        cursor_at(r, std::min(c, screen_cols() - 1));
    }
}

int console_vprintf(const char* fmt, va_list ap)
{
    va_list ap2;
    // The measuring pass uses up ap, so the second pass needs its own copy. For "ab%d" with 7, n
    // is 3, the buffer gets 4 bytes for the closing NUL, and resize() drops it again.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    if (n < 0) {
        va_end(ap2);
        return n;
    }
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(s.data(), s.size(), fmt, ap2);
    va_end(ap2);
    s.resize(n);
    console_print(s.c_str());
    return n;
}

int console_printf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = console_vprintf(fmt, ap);
    va_end(ap);
    return n;
}

void console_goto(int row, int col)
{
    if (Window* w = detail::console_window())
        window_set_text_cursor(w, row, col);
    cursor_at(row, col);
}

const char* console_transcript()
{
    // Keeps the text alive for the caller, but only until the next call overwrites it.
    static std::string keep;
    const std::string& t = detail::transcript();
    keep = t.substr(std::min(detail::transcript_mark(), t.size()));
    return keep.c_str();
}

const char* console_transcript_all()
{
    // Points into the live transcript, so further console output may make the pointer invalid.
    return detail::transcript().c_str();
}

namespace detail {
void set_print_transcript(bool on)
{
    K().print_transcript = on;
}
}  // namespace detail

}  // namespace kit
