// The headless grid: what tests and whole-program checks run the kit on.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "kit/backend.h"

namespace kit {

class HeadlessBackend : public Backend {
 public:
    HeadlessBackend(int rows, int cols);

    int rows() const override { return rows_; }
    int cols() const override { return cols_; }
    void put(int row, int col, Cell cell) override;
    void put_frame(const Cell* cells, int rows, int cols) override;
    void flush() override { ++flushes_; }
    void set_cursor(int row, int col) override
    {
        cur_r_ = row;
        cur_c_ = col;
    }
    void show_cursor(bool visible) override { cursor_visible_ = visible; }
    int read_key() override;
    int poll_key() override;
    void beep() override { ++beeps_; }
    void sleep(int hundredths) override { delays_.push_back(hundredths); }
    DateTime now() override;
    int video_mode() override { return video_mode_; }
    void shutdown() override {}
    bool headless() const override { return true; }
    void terminal_size(int* rows, int* cols) override
    {
        *rows = term_rows_;
        *cols = term_cols_;
    }
    void show_note(const std::vector<std::string>& rows) override;

    // Script.
    void push_key(int k) { script_.push_back({k, {}}); }
    // A key that polls see only after `polls` polls found nothing (typed
    // while a list runs); a blocking read takes it at once.
    void push_key_after_polls(int polls, int k) { script_.push_back({k, {}, 0, 0, polls}); }
    void push_checkpoint(std::function<void()> f) { script_.push_back({0, std::move(f)}); }
    // The terminal becomes rows x cols when the script reaches this (K_RESIZE).
    void push_resize(int rows, int cols) { script_.push_back({K_RESIZE, {}, rows, cols}); }
    int keys_left() const;
    void clear_script() { script_.clear(); }
    // What happens when the script runs out (default: throw test::OutOfKeys).
    void set_out_of_keys(std::function<void()> f) { out_of_keys_ = std::move(f); }

    Cell cell(int r, int c) const;
    int beeps() const { return beeps_; }
    const std::vector<int>& delays() const { return delays_; }
    int flushes() const { return flushes_; }
    int polls() const { return polls_; }
    bool cursor_visible() const { return cursor_visible_; }
    void cursor(int* r, int* c) const
    {
        *r = cur_r_;
        *c = cur_c_;
    }
    void set_now(int32_t date, int32_t time)
    {
        fixed_now_ = true;
        now_ = {date, time, 0};
    }
    void set_video_mode(int m) { video_mode_ = m; }
    std::string dump_utf8() const;

 private:
    struct Item {
        int key;
        std::function<void()> checkpoint;
        int term_rows = 0, term_cols = 0;  // of a K_RESIZE
        int hidden_polls = 0;
    };
    int rows_, cols_;
    int term_rows_, term_cols_;  // the terminal the grid stands for
    std::vector<Cell> grid_;
    std::deque<Item> script_;
    std::function<void()> out_of_keys_;
    int beeps_ = 0;
    std::vector<int> delays_;
    int flushes_ = 0;
    int polls_ = 0;
    int cur_r_ = 0, cur_c_ = 0;
    bool cursor_visible_ = true;
    bool fixed_now_ = false;
    DateTime now_;
    int video_mode_ = 3;
};

// Parses a key script (TQ_KEYS): quoted UTF-8 text, key names, hex codes,
// DUMP (a snapshot, returned as key -1), '#' comments.  False with a message
// (line number and token) on a bad token.
bool parse_key_script(const std::string& text, std::vector<int>* keys, std::string* error);

// Whole-program headless mode from TQ_KIT / TQ_KEYS / TQ_SCREEN_DUMP / TQ_NOW;
// nullptr when TQ_KIT is not "headless".  Exits with code 1 on a bad script.
std::unique_ptr<Backend> make_env_headless_backend();
// Appends a snapshot of the screen to TQ_SCREEN_DUMP (whole-program mode).
void write_screen_dump();

}  // namespace kit
