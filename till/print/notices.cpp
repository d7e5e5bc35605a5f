/*
 * Shows a text file in a window and lets the user browse it by keys. The menu action names the
 * file; nayta_tdsto measures it, loads it into a memory file of that size, opens the window and
 * hands both to browse, then frees them. A file that cannot be measured or is empty gives a note
 * and result 0, while later failures end in kit::fatal.
 */
#include "till/print/notices.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "kit/kit.h"
#include "kit/charset.h"
#include "kit/memfile.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "till/actions.h"

namespace {

const char kModule[] = "TQ014: ";
const char kFunction[] = "nayta_tdsto";

// Does not return, so callers free the memory file they hold before calling.
[[noreturn]] void fail(const char* text)
{
    kit::error_show(text, false, true);
    kit::fatal(kModule, kFunction);
}

// Browses from row 0; F10 turns a page, leaving after the last one.
void browse(kit::Window* w, kit::MemFile* mf, int rows, int width)
{
    // At least 1, so that paging moves even if the window reports no rows.
    int page = std::max(1, kit::window_rows(w));
    int cols = std::max(1, kit::window_cols(w));
    // With 50 rows and a page of 20 the last top is 30, so F10 goes 0, 20, 30 and then leaves. A
    // file shorter than the page gives 0 and F10 leaves at once.
    int max_top = std::max(0, rows - page);
    int max_left = std::max(0, width - cols);
    int top = 0, left = 0;
    kit::window_show(w);
    for (;;) {
        // Attached again after a key has moved the position, which is how the new top and left
        // reach the window.
        kit::window_attach_memfile(w, mf, top, left);
        int k = kit::wait_key();
        switch (k) {
        case kit::K_UP: top = std::max(0, top - 1); break;
        case kit::K_DOWN: top = std::min(max_top, top + 1); break;
        case kit::K_PGUP: top = std::max(0, top - page); break;
        case kit::K_PGDN: top = std::min(max_top, top + page); break;
        case kit::K_HOME:
            top = 0;
            left = 0;
            break;
        case kit::K_END: top = max_top; break;
        case kit::K_LEFT: left = std::max(0, left - 1); break;
        case kit::K_RIGHT: left = std::min(max_left, left + 1); break;
        case kit::K_F10:
            if (top >= max_top)
                return;
            top = std::min(max_top, top + page);
            break;
        default: return;
        }
    }
}

}  // namespace

int nayta_tdsto(const char* file)
{
    char text[400];
    int rows = 0, width = 0;
    // The name is CP437 text; the file system's names are UTF-8.
    const std::string path = kit::to_utf8(file);
    if (!kit::mf_scan(path.c_str(), &rows, &width) || rows <= 0 || width <= 0) {
        kit::beep();
        if (kit::error() == kit::KE_MEMORY)
            std::snprintf(text, sizeof text, "%s%s Tiedostossa '%s' on liian monta riviä", kModule,
                          kFunction, file);
        else if (*kit::file_fault() != '\0' && !kit::find_file_nocase(path).empty())
            std::snprintf(text, sizeof text, "%s%s %s", kModule, kFunction, kit::file_fault());
        else
            std::snprintf(text, sizeof text, "%s%s Virhe: naytettava tdsto='%s' rowq=%d colq=%d ",
                          kModule, kFunction, file, rows, width);
        kit::error_show(text, false, true);
        return 0;
    }
    // Later messages print kit::error(), so what the scan left behind must not show in them.
    kit::reset_error();
    kit::MemFile* mf = kit::mf_create(rows, width);
    if (mf == nullptr) {
        std::snprintf(
            text, sizeof text,
            "%s _wn_err %d, Virhe mem-listan '%s' (%d/%d) määrittelyssä  (ehkä OUT-MEM)...",
            kModule, kit::error(), file, rows, width);
        fail(text);
    }
    if (kit::mf_read(mf, path.c_str()) < 0) {
        std::snprintf(text, sizeof text, "%s _wn_err %d, Vikaa '%s' lukemisessa, katkaistu...",
                      kModule, kit::error(), file);
        kit::mf_free(mf);
        fail(text);
    }
    kit::Window* w = kit::window_new(0, 0, kit::screen_rows() - 2, kit::screen_cols());
    if (w == nullptr) {
        kit::beep();
        std::snprintf(text, sizeof text, "%s%s virhe ikkunan määrittelyssä, err %d, paina [enter]",
                      kModule, kFunction, kit::error());
        kit::mf_free(mf);
        fail(text);
    }
    kit::message_open();
    kit::message_printf("Nuolilla voit siirtyä, F10=Seur.sivu          (size: row=%d / col=%d)",
                        rows, width);
    browse(w, mf, rows, width);
    kit::message_hide();
    // The window goes before the memory file that is attached to it.
    kit::window_free(w);
    kit::mf_free(mf);
    return 1;
}

int bc00_notices(kit::Menu*)
{
    // The result is ignored: the menu action returns 1 even when the file could not be shown.
    nayta_tdsto("tiedoitu.txt");
    return 1;
}
