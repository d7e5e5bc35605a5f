/*
 * Opens the databases and brings failed calls to the user. The engine's status word ties the parts
 * together: opening stores its result there, and dd_check reads it after a call to decide whether
 * to ask. Both dd_check and dd_dberr close the databases before they end the program.
 */
#include "common/dbfunc.h"

#include "common/panels.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "kit/window.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const char prefix[] = "DBV_3: ";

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

}  // namespace

short avaa_tietokanta(const char* names, const char* mode)
{
    int16_t st = engine::open(names, mode);
    engine::status_word = st;
    if (st != 0) {
        // Read only for the message; an unset or empty path is shown as ".".
        const char* path = std::getenv("DBFPATH");
        if (path == nullptr || *path == '\0')
            path = ".";
        char what[512];
        std::snprintf(what, sizeof what, "%s %s %s", path, names, mode);
        char line[640];
        std::snprintf(line, sizeof line, "%s: avaa_tietokanta: err=%d %s\n", prefix, st, what);
        console_line(line);
    }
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
    if (s == 0 || s == tolerated)
        return 0;
    char line[80];
    dd_status_line(line, s);
    char answer = kysy_KE('k', "Tietokantavirhe:", line, context ? context : "",
                          "Jatkaminen vaarallista, keskeytetäänkö?");
    if (answer == 'k') {
        engine::close();
        kit::terminate(1);
    }
    // Going on past a failed call must not commit half a posting.
    if (engine::tx_active())
        engine::tx_mark_failed();
    // The calls above may have changed the status word, so the failed status is put back for the
    // caller to see.
    engine::status_word = s;
    return 0;
}

void dd_dberr(int16_t status, const char* message)
{
    if (!kit::started())
        return;
    if (message == nullptr)
        message = "";
    int key = 0;
    {
        // The inner block frees the window before the program can end below. On a 25-row screen it
        // starts at row 20. If it cannot be made, the key is still waited for.
        window_ptr w(kit::window_new(kit::screen_rows() - 5, 0, 4, kit::screen_cols(), -1,
                                     kit::Border::Double, " *** database error *** "));
        if (w) {
            kit::window_show(w.get());
            kit::window_printf(w.get(), "%d - %s\n", status, message);
            kit::window_print(w.get(), "press <return> to continue ");
        }
        key = kit::wait_key();
    }
    if (key == kit::K_ESC) {
        engine::close();
        kit::fatal("dd_dberr:", message);
    }
}
