/*
 * Scripts input for a running kit and reads back what it put out, reaching the headless backend
 * through H(). Readers of the screen or the cursor refresh first, so a test sees pending output
 * without a wait for a key. start_headless() has to come before calls that use H(), which throws
 * without a headless backend.
 */
#include "kit/headless.h"

#include "kit/backend_headless.h"
#include "kit/core_internal.h"

namespace kit::test {
namespace {

HeadlessBackend& H()
{
    // A null backend() fails the cast as well. close() leaves the backend object in place, so its
    // records can still be read after stop().
    auto* b = dynamic_cast<HeadlessBackend*>(backend());
    if (!b)
        throw std::logic_error("kit::test: the kit does not run on the headless backend");
    return *b;
}

[[noreturn]] void throwing_hook(int code)
{
    // terminate() has closed the kit before it calls the hook; the exception then leaves it before
    // std::exit().
    throw Terminated(code);
}

}  // namespace

void start_headless(int rows, int cols, ConfigCallback config_callback)
{
    // Set before start_with(), which closes a running kit, so that kit prints no transcript
    // either.
    detail::set_print_transcript(false);
    start_with(std::make_unique<HeadlessBackend>(rows, cols), config_callback);
}

void stop()
{
    close();
    set_terminate_hook(nullptr);
}

void throw_on_terminate()
{
    set_terminate_hook(throwing_hook);
}

void keys(std::initializer_list<int> ks)
{
    for (int k : ks)
        H().push_key(k);
}
void key(int k)
{
    H().push_key(k);
}
void key_after_polls(int polls, int k)
{
    H().push_key_after_polls(polls, k);
}
void type(const char* cp437)
{
    // The cast keeps high bytes positive: 0x80 becomes key 128, not -128 where char is signed.
    for (const char* p = cp437; *p; ++p)
        H().push_key(static_cast<unsigned char>(*p));
}
void at_wait(std::function<void()> checkpoint)
{
    H().push_checkpoint(std::move(checkpoint));
}
void resize(int rows, int cols)
{
    H().push_resize(rows, cols);
}
int keys_left()
{
    return H().keys_left();
}
void clear_keys()
{
    H().clear_script();
}

Cell cell(int r, int c)
{
    screen_refresh();
    return H().cell(r, c);
}

std::string row(int r)
{
    screen_refresh();
    std::string s;
    for (int c = 0; c < H().cols(); ++c)
        s.push_back(static_cast<char>(H().cell(r, c).ch));
    return s;
}

bool find(const char* cp437, int* r, int* c)
{
    screen_refresh();
    for (int rr = 0; rr < H().rows(); ++rr) {
        std::string line = row(rr);
        // row() gives one byte per cell, so pos is also the column; text that runs on into the
        // next row is not found.
        auto pos = line.find(cp437);
        if (pos != std::string::npos) {
            if (r)
                *r = rr;
            if (c)
                *c = static_cast<int>(pos);
            return true;
        }
    }
    return false;
}

std::string dump_utf8()
{
    screen_refresh();
    return H().dump_utf8();
}

int beeps()
{
    return H().beeps();
}
const std::vector<int>& delays()
{
    return H().delays();
}
std::string console()
{
    return console_transcript();
}
std::string console_all()
{
    return console_transcript_all();
}
int flushes()
{
    return H().flushes();
}
int polls()
{
    return H().polls();
}

void set_now(int32_t yyyymmdd, int32_t hhmmss)
{
    H().set_now(yyyymmdd, hhmmss);
}
void set_video_mode(int mode)
{
    H().set_video_mode(mode);
}

bool cursor_visible()
{
    screen_refresh();
    return H().cursor_visible();
}
void cursor_pos(int* r, int* c)
{
    screen_refresh();
    H().cursor(r, c);
}

}  // namespace kit::test
