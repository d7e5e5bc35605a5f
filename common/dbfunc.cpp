#include "common/dbfunc.h"

#include "common/panels.h"
#include "engine/db.h"
#include "kit/charset.h"
#include "kit/kit.h"
#include "kit/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char prefix[] = "DBV_3: ";
// Left by a run that ended at a commit the disk did not settle.
const char unknown_note[] = "kesken.log";
bool opening = false;      // inside avaa_tietokanta's open
std::string last_failure;  // the engine's cause of the last failed open
// The keys read when "Ei" let a failed transaction go on; -1 when none.
// Until its end, or a key pressed, that transaction's later failures (a
// lasting fault fails call after call) are not asked about again: the end
// rolls it back whatever is answered. A transaction that has not failed is
// another one.
long doomed_at = -1;

bool in_doomed_transaction()
{
    if (doomed_at >= 0 &&
        (!engine::tx_active() || !engine::tx_failed() || kit::keys_read() != doomed_at))
        doomed_at = -1;
    return doomed_at >= 0;
}

struct window_deleter {
    void operator()(kit::Window* w) const { kit::window_free(w); }
};
using window_ptr = std::unique_ptr<kit::Window, window_deleter>;

// Before the kit has started there is no screen to print on, so the text goes to stdout and is
// flushed at once.
void console_line(const char* text)
{
    if (kit::started()) {
        kit::console_print(text);
    } else {
        std::fputs(text, stdout);
        std::fflush(stdout);
    }
}

// text word-wrapped in a window above the bottom rows, with prompt after
// it, until a key; the key.
int text_window(const std::string& text, const char* title, const char* prompt)
{
    const int cols = kit::screen_cols();
    std::vector<std::string> rows = kit::wrap_words(text, cols - 2);
    // Border, text, prompt, border; the bottom stays above the last row.
    const int most = std::max(1, kit::screen_rows() - 4);
    if (static_cast<int>(rows.size()) > most)
        rows.resize(static_cast<size_t>(most));
    const int height = static_cast<int>(rows.size()) + 3;
    window_ptr w(kit::window_new(kit::screen_rows() - 2 - height + 1, 0, height, cols, -1,
                                 kit::Border::Double, title));
    if (w) {
        kit::window_show(w.get());
        for (size_t i = 0; i < rows.size(); ++i)
            kit::window_print_at(w.get(), static_cast<int>(i), 0, rows[i].c_str());
        const int row = static_cast<int>(rows.size());
        kit::window_print_at(w.get(), row, 0, prompt);
        kit::window_place_cursor(w.get(), row, static_cast<int>(std::strlen(prompt)));
    }
    return kit::wait_key();
}

// The cause of a failed open in the user's words, naming the database.
std::string open_failure_text(int16_t status, const char* names)
{
    const engine::OpenFailure& f = engine::last_open_failure();
    std::string name = f.name.empty() ? names : f.name;
    if (status == engine::E_EXCLUSIVE)
        return "Tietokanta " + name + " on toisen ohjelman käytössä.";
    if (f.missing)
        return "Tietokantaa " + name + " ei löydy.";
    if (status == engine::E_DICTIONARY)
        return "Tietokanta " + name + " ei sovi tähän ohjelmaan (toiset määritykset).";
    return "Tietokantaa " + name + " ei voi avata (virhe " + std::to_string(status) + ").";
}

}  // namespace

short avaa_tietokanta(const char* names, const char* mode)
{
    // The engine's words for a failed open go to the console below, once,
    // after the cause in Finnish; the caller says what to do about it.
    opening = true;
    int16_t st = engine::open(names, mode);
    opening = false;
    engine::status_word = st;
    if (st != 0) {
        const char* path = std::getenv("DBFPATH");
        if (path == nullptr || *path == '\0')
            path = ".";
        char what[512];
        std::snprintf(what, sizeof what, "%s %s %s", path, names, mode);
        char line[640];
        std::snprintf(line, sizeof line, "%s: avaa_tietokanta: err=%d %s\n", prefix, st, what);
        // Readers that open the same database one after another fail alike:
        // the same failure is told once.
        std::string cause = engine::last_message();
        if (cause != last_failure)
            console_line((open_failure_text(st, names) + "\n" + line + cause + "\n").c_str());
        last_failure = cause;
    } else {
        last_failure.clear();
    }
    return st;
}

void dd_commit_unknown(const char* what)
{
    std::string text = std::string(what) +
                       " voi olla tallennettu tai jäädä tallentamatta: levy ilmoitti virheestä. "
                       "Tarkista se ennen kuin kirjaat sen uudelleen.";
    if (text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    console_line((text + "\n").c_str());
    // The disk failed twice already: the note is what it can still keep.
    if (FILE* f = std::fopen(unknown_note, "w")) {
        std::fputs((kit::to_utf8(what) + "\n").c_str(), f);
        std::fclose(f);
    }
    kit::beep();
    text_window(text, " *** levyvirhe *** ", "Paina <enter> ");
    engine::close();
    kit::terminate(1);
}

bool dd_commit_unknown_noted()
{
    FILE* f = std::fopen(unknown_note, "r");
    if (f != nullptr)
        std::fclose(f);
    return f != nullptr;
}

void dd_commit_unknown_tell(const char* found)
{
    FILE* f = std::fopen(unknown_note, "r");
    if (f == nullptr)
        return;
    char line[120] = {};
    if (std::fgets(line, sizeof line, f) == nullptr)
        line[0] = '\0';
    std::fclose(f);
    std::string what(line, std::strcspn(line, "\r\n"));
    std::string text =
        "Edellinen ajo päättyi levyvirheeseen: tarkista " + kit::from_utf8_lenient(what) + ".";
    if (found)
        text = text + " " + found;
    kit::beep();
    text_window(text, " *** levyvirhe *** ", "Paina <enter> ");
    std::remove(unknown_note);
}

short dd_tx_begin(const char* name)
{
    doomed_at = -1;
    return engine::tx_begin(name);
}

short dd_tx_end(bool* committed, const char* what)
{
    int16_t st = engine::tx_end(committed);
    if (!*committed && engine::commit_unknown())
        dd_commit_unknown(what);
    return st;
}

void dd_status_line(char* out, int status)
{
    const char* text = engine::status_text(static_cast<int16_t>(status));
    if (text == nullptr)
        std::snprintf(out, 80, "%d unknown status", status);
    else
        std::snprintf(out, 80, "%d %s", status, text);
}

short dd_check(short tolerated, const char* context)
{
    int16_t s = engine::status_word;
    bool doomed = in_doomed_transaction();
    if (s == 0 || s == tolerated)
        return 0;
    char line[80];
    dd_status_line(line, s);
    if (doomed) {
        console_line((std::string(line) + " " + (context ? context : "") + "\n").c_str());
        engine::status_word = s;
        return 0;
    }
    char answer = kysy_KE('k', "Tietokantavirhe:", line, context ? context : "",
                          "Jatkaminen vaarallista, keskeytetäänkö?");
    if (answer == 'k') {
        engine::close();
        kit::terminate(1);
    }
    // Going on past a failed call must not commit half a posting.
    if (engine::tx_active()) {
        engine::tx_mark_failed();
        doomed_at = kit::keys_read();
    }
    engine::status_word = s;
    return 0;
}

void dd_dberr(int16_t status, const char* message)
{
    if (!kit::started() || opening)
        return;
    if (message == nullptr)
        message = "";
    std::string text = std::to_string(status) + " - " + message;
    // Also on the console, so that it is on the terminal after the end.
    console_line((text + "\n").c_str());
    if (in_doomed_transaction())
        return;
    int key = text_window(text, " *** database error *** ", "press <return> to continue ");
    if (key == kit::K_ESC) {
        engine::close();
        kit::fatal("dd_dberr:", message);
    }
}
