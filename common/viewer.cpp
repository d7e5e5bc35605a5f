// The screen page viewer: each finished page of a screen list is closed,
// shown in a window and the list started again with the next page number.
#include "common/viewer.h"
#include "common/siv.h"
#include "common/siv_internal.h"
#include "common/siv_layout.h"
#include "common/strings.h"

#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/screen.h"
#include "kit/window.h"

#include <cstdio>
#include <string>

namespace {

const char* const PREFIX = "SIV_3: ";

void run_engine(short code)
{
    // The kind must be set before dispatch, because a starting list picks its output by the kind
    // of the call. The function code is overwritten, so SIV_nayta_sivu saves and restores it.
    siv_prms.function_code = code;
    siv_detail::state().call_kind = 'N';
    siv_detail::dispatch();
    siv_report();
}

void show_page(const std::string& path)
{
    // The scan supplies the size for the memory file; a missing or empty page shows nothing.
    int rows = 0, widest = 0;
    if (!kit::mf_scan(path.c_str(), &rows, &widest) || rows <= 0 || widest <= 0)
        return;
    char text[200];
    kit::reset_error();
    kit::MemFile* mf = kit::mf_create(rows, widest);
    if (mf == nullptr) {
        std::snprintf(text, sizeof text,
                      "%s Virhe mem-listan '%s' määrittelyssä, out_of_mem? err=%d  ", PREFIX,
                      siv_prms.file_name, kit::error());
        error_note(text);
        kit::fatal("SIV_3:SIV_nayta_sivu()", "Sivualueen MEM-määrittely ei onnistu");
    }
    if (kit::mf_read(mf, path.c_str()) < 0) {
        std::snprintf(text, sizeof text, "%s Vikaa '%s' lukemisessa, lista katkaistu?  err=%d",
                      PREFIX, siv_prms.file_name, kit::error());
        error_note(text);
        kit::mf_free(mf);
        return;
    }
    // The two rows left free are where views_init places the message line.
    kit::Window* w = kit::window_new(0, 0, kit::screen_rows() - 2, kit::screen_cols());
    if (w == nullptr) {
        std::snprintf(text, sizeof text,
                      "%s Vikaa listaikkunan rakentamisessa out_of_mem?,  err=%d", PREFIX,
                      kit::error());
        error_note(text);
        kit::mf_free(mf);
        return;
    }
    kit::window_attach_memfile(w, mf, 0, 0);
    kit::message_open();
    kit::message_print("Kursorinuolilla voit selata ylös, alas ja sivuille.  ");
    kit::message_print("            F10=Seur.sivu");
    kit::window_browse(w);  // arrows scroll; F10 (or any other key) goes on
    kit::message_hide();
    // The window goes before the memory file attached to it.
    kit::window_free(w);
    kit::mf_free(mf);
}

}  // namespace

short SIV_nayta_sivu()
{
    siv_detail::engine_state& s = siv_detail::state();
    short code = siv_prms.function_code;
    short shown = siv_prms.page_counter;
    if (siv_prms.line_counter == 0 && shown > 1)
        --shown;

    // Decided before the close below changes the state.
    bool was_open = siv_prms.phase == 1 && s.out != nullptr && s.list_kind == 'N';
    // The list is closed first so that the page is complete in the file when it is read.
    if (was_open)
        run_engine(SIV_CLOSE);

    // Only a page of the current screen list, never an earlier one.
    if (s.screen_ready)
        show_page(siv_screen_file());

    // siv_init sets the counter back to 1, so the next number is stored after it, and only if the
    // start succeeded.
    if (was_open) {
        run_engine(SIV_INIT);
        if (siv_prms.phase == 1)
            siv_prms.page_counter = static_cast<short>(shown + 1);
    }
    siv_prms.function_code = code;
    return 0;
}
