// What the kit needs of a terminal.  The screen module composes the logical
// screen and puts it here; backends are the real terminal (ncursesw) and the
// headless grid of the tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// One screen cell: a CP437 byte and a PC attribute byte (background in the
// high half, foreground in the low half, 0x80 blink/bright background).
struct Cell {
    unsigned char ch = ' ';
    unsigned char attr = 0x07;
    bool operator==(const Cell&) const = default;
};

// The kit's clock: date YYYYMMDD, time HHMMSS, hundredths of the second.
struct DateTime {
    int32_t date = 0;
    int32_t time = 0;
    int hundredths = 0;
};

class Backend {
 public:
    virtual ~Backend() = default;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    // Into the back buffer; nothing shows before flush().
    virtual void put(int row, int col, Cell cell) = 0;
    // The whole composed screen (rows x cols, row-major) into the back buffer.
    virtual void put_frame(const Cell* cells, int rows, int cols)
    {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c)
                put(r, c, cells[r * cols + c]);
        }
    }
    virtual void flush() = 0;
    virtual void set_cursor(int row, int col) = 0;
    virtual void show_cursor(bool visible) = 0;
    // Blocking read of one key (kit code, keys.h).
    virtual int read_key() = 0;
    // The key waiting, without taking it; 0 when none.
    virtual int poll_key() = 0;
    virtual void beep() = 0;
    virtual void sleep(int hundredths) = 0;
    virtual DateTime now() = 0;
    // 3 colour, 7 monochrome (as the BIOS modes the programs test).
    virtual int video_mode() = 0;
    // Gives the terminal back (idempotent; also called from exit paths).
    virtual void shutdown() = 0;
    // True for the test grid (headless runs write dumps, exit 99 at script end).
    virtual bool headless() const { return false; }

    // A terminal whose size can change: read_key and poll_key give K_RESIZE
    // when it did, terminal_size the size now (at least rows() x cols() is
    // needed to show the screen).
    virtual void terminal_size(int* rows, int* cols)
    {
        *rows = this->rows();
        *cols = this->cols();
    }
    // Text (CP437 rows) from the top left corner in place of the screen,
    // cut to the terminal's size; the next whole frame replaces it.
    virtual void show_note(const std::vector<std::string>& rows) { (void)rows; }
    // The terminal no longer shows the last frame: the next flush writes all.
    virtual void invalidate() {}
};

// From read_key or poll_key: the terminal changed size. The kit takes it;
// programs never see it.
constexpr int K_RESIZE = 0x1ff;

// The system's local clock (what the backends' now() gives unless a test
// fixes the time).
DateTime local_now();

// The backend in use (nullptr before kit::start).
Backend* backend();
// Installs a backend (kit::start and the tests call it); returns the old one.
std::unique_ptr<Backend> set_backend(std::unique_ptr<Backend> b);

// The real terminal; nullptr when the terminal cannot be used.  When the
// terminal is smaller than rows x cols it prints the Finnish note and ends the
// program with exit code 1 before drawing anything.
std::unique_ptr<Backend> make_curses_backend(int rows = 25, int cols = 80);

}  // namespace kit
