/*
 * Keeps the screen as a grid of cells in memory and takes its keys from a queued script, so a
 * program runs without a terminal. make_env_headless_backend() sets this up from environment
 * variables: parse_key_script() turns the key file into codes, which are queued as keys or as
 * checkpoints that write a dump. read_key() runs the checkpoints it meets on its way to the next
 * key, so a dump shows the screen at the moment the program waits for input. The dump code reaches
 * the grid through backend(), so the object must be installed there before a dump can be written.
 */
#include "kit/backend_headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kit/charset.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/screen.h"

namespace kit {

// The terminal size starts equal to the logical size; read_key() changes it when it takes a
// K_RESIZE item.
HeadlessBackend::HeadlessBackend(int rows, int cols)
    : rows_(rows),
      cols_(cols),
      term_rows_(rows),
      term_cols_(cols),
      grid_(static_cast<std::size_t>(rows) * cols)
{
}

// Blanks the whole grid, then writes the text cut to the smaller of the logical and the terminal
// size. With 25 logical rows and a terminal of 20, at most 20 rows are filled. The previous frame
// is lost until a new one is put.
void HeadlessBackend::show_note(const std::vector<std::string>& rows)
{
    std::fill(grid_.begin(), grid_.end(), Cell{});
    for (int r = 0; r < std::min(rows_, term_rows_) && r < static_cast<int>(rows.size()); ++r) {
        const std::string& t = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < std::min(cols_, term_cols_) && c < static_cast<int>(t.size()); ++c)
            grid_[r * cols_ + c] =
                Cell{static_cast<unsigned char>(t[static_cast<std::size_t>(c)]), 0x07};
    }
}

void HeadlessBackend::put(int row, int col, Cell cell)
{
    if (row >= 0 && row < rows_ && col >= 0 && col < cols_)
        grid_[row * cols_ + col] = cell;
}

void HeadlessBackend::put_frame(const Cell* cells, int rows, int cols)
{
    // With equal sizes the layouts match and one copy does. Otherwise the base version goes cell
    // by cell through put(), which drops what lies outside.
    if (rows == rows_ && cols == cols_) {
        std::copy(cells, cells + static_cast<std::size_t>(rows) * cols, grid_.begin());
        return;
    }
    Backend::put_frame(cells, rows, cols);
}

// A position outside the grid gives a default cell, a space with attribute 0x07, rather than an
// error.
Cell HeadlessBackend::cell(int r, int c) const
{
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_)
        return {};
    return grid_[r * cols_ + c];
}

// Counts the items that read_key() would return; checkpoints are left out because they run without
// giving a key.
int HeadlessBackend::keys_left() const
{
    int n = 0;
    for (const auto& i : script_)
        n += i.checkpoint ? 0 : 1;
    return n;
}

int HeadlessBackend::read_key()
{
    for (;;) {
        if (script_.empty()) {
            // The callback may end the program. If it is not set, or if it returns, the exception
            // stops the caller, which would otherwise wait for a key that never comes.
            if (out_of_keys_)
                out_of_keys_();
            throw test::OutOfKeys();
        }
        // Taken off the queue before its checkpoint runs, so a checkpoint that itself reads or
        // queues keys does not meet its own item again.
        Item it = std::move(script_.front());
        script_.pop_front();
        if (it.key == K_RESIZE) {
            term_rows_ = it.term_rows;
            term_cols_ = it.term_cols;
        }
        if (!it.checkpoint)
            return it.key;
        it.checkpoint();
        // A checkpoint may have changed what is shown; keep the grid current.
        screen_refresh();
    }
}

// Shows the next key without removing it. hidden_polls makes a key arrive late: with 2, two polls
// return 0 and the third returns the key. read_key() does not look at that count.
int HeadlessBackend::poll_key()
{
    ++polls_;
    // A key queued after a checkpoint is typed at that wait, not before it.
    if (script_.empty() || script_.front().checkpoint)
        return 0;
    if (script_.front().hidden_polls > 0) {
        --script_.front().hidden_polls;
        return 0;
    }
    return script_.front().key;
}

DateTime HeadlessBackend::now()
{
    return fixed_now_ ? now_ : local_now();
}

// One line for each grid row, blank rows included, so a dump of 25 rows has 25 line ends. Trailing
// spaces are cut after the conversion to UTF-8, and attributes are not shown.
std::string HeadlessBackend::dump_utf8() const
{
    std::string out;
    for (int r = 0; r < rows_; ++r) {
        std::string line;
        for (int c = 0; c < cols_; ++c)
            line.push_back(static_cast<char>(grid_[r * cols_ + c].ch));
        std::string u;
        for (char ch : line) {
            char buf[4];
            u.append(buf, utf8_encode(cp437_to_unicode(static_cast<unsigned char>(ch)), buf));
        }
        while (!u.empty() && u.back() == ' ')
            u.pop_back();
        out += u;
        out.push_back('\n');
    }
    return out;
}

// Turns script text into key codes, with -1 standing for a dump. Blanks, line ends and commas
// separate items, and '#' starts a comment. On failure it returns false with the line number in
// error, and keys holds what was read before the bad item.
bool parse_key_script(const std::string& text, std::vector<int>* keys, std::string* error)
{
    keys->clear();
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == ',') {
            ++i;
            continue;
        }
        if (ch == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        if (ch == '"') {
            std::string raw;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash takes the next byte as it is: \" gives a quote that does not end the
                // text, and \n gives the letter n, not a line end.
                if (c == '\\' && i < text.size())
                    c = text[i++];
                if (c == '\n')
                    ++line;
                raw.push_back(c);
            }
            std::string cp;
            if (!closed || !from_utf8(raw, &cp)) {
                *error = "line " + std::to_string(line) + ": bad quoted text";
                return false;
            }
            // The cast keeps codes in 0 to 255. Where char is signed, the byte 0xFF would
            // otherwise become -1 and be taken for a dump.
            for (char c : cp)
                keys->push_back(static_cast<unsigned char>(c));
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' &&
               text[i] != '\r' && text[i] != ',' && text[i] != '#')
            ++i;
        std::string tok = text.substr(start, i - start);
        if (tok == "DUMP") {
            keys->push_back(-1);
            continue;
        }
        // Names that key_by_name() gives no positive code for are errors, so a misspelt key stops
        // the script instead of being skipped.
        int k = key_by_name(tok);
        if (k <= 0) {
            *error = "line " + std::to_string(line) + ": unknown key '" + tok + "'";
            return false;
        }
        keys->push_back(k);
    }
    return true;
}

namespace {
// The path and the count live in functions because write_screen_dump() takes no arguments; both
// last for the whole run.
std::string& dump_path()
{
    static std::string p;
    return p;
}
int& dump_count()
{
    static int n = 0;
    return n;
}
}  // namespace

void write_screen_dump()
{
    if (dump_path().empty())
        return;
    // Null when no backend is installed or when another kind is, and then there is no grid to
    // dump.
    auto* b = dynamic_cast<HeadlessBackend*>(backend());
    if (!b)
        return;
    screen_refresh();
    // The first dump replaces an old file and later ones are appended. The count goes up after a
    // successful open, so a failed first open leaves the next attempt still starting the file
    // afresh.
    FILE* f = std::fopen(dump_path().c_str(), dump_count() == 0 ? "w" : "a");
    if (!f)
        return;
    std::fprintf(f, "=== DUMP %d ===\n", ++dump_count());
    std::string d = b->dump_utf8();
    std::fwrite(d.data(), 1, d.size(), f);
    std::fclose(f);
}

// Returns null unless TQ_KIT is exactly "headless", which leaves the choice of another backend to
// the caller. A malformed time or key file ends the program with code 1 rather than running with a
// wrong setup.
std::unique_ptr<Backend> make_env_headless_backend()
{
    const char* mode = std::getenv("TQ_KIT");
    if (!mode || std::string(mode) != "headless")
        return nullptr;
    auto b = std::make_unique<HeadlessBackend>(SCREEN_ROWS, SCREEN_COLS);
    if (const char* d = std::getenv("TQ_SCREEN_DUMP"))
        dump_path() = d;
    dump_count() = 0;
    if (const char* now = std::getenv("TQ_NOW")) {
        int y, mo, d, h = 0, mi = 0, s = 0;
        // The date is required and the time may be missing, in whole or in part; absent fields
        // stay 0.
        if (std::sscanf(now, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) < 3) {
            std::fprintf(stderr, "TQ_NOW: expected \"YYYY-MM-DD HH:MM:SS\", got '%s'\n", now);
            std::exit(1);
        }
        // Packs the fields as decimal digits: 2024-03-05 14:07:09 becomes 20240305 and 140709.
        b->set_now(y * 10000 + mo * 100 + d, h * 10000 + mi * 100 + s);
    }
    if (const char* v = std::getenv("TQ_MONO"); v && std::string(v) == "1")
        b->set_video_mode(7);
    if (const char* kf = std::getenv("TQ_KEYS")) {
        std::string text, error;
        std::FILE* f = std::fopen(kf, "rb");
        if (!f) {
            std::fprintf(stderr, "TQ_KEYS: cannot read '%s'\n", kf);
            std::exit(1);
        }
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
        std::vector<int> keys;
        if (!parse_key_script(text, &keys, &error)) {
            std::fprintf(stderr, "TQ_KEYS: %s: %s\n", kf, error.c_str());
            std::exit(1);
        }
        // Queued in script order, so a DUMP between two keys shows the effect of the first before
        // the second is read.
        for (int k : keys) {
            if (k == -1)
                b->push_checkpoint([] { write_screen_dump(); });
            else
                b->push_key(k);
        }
    }
    // Exit code 99 marks a run that used up its script, as distinct from the code 1 of the setup
    // errors above.
    b->set_out_of_keys([] { kit::terminate(99); });
    return b;
}

}  // namespace kit
