// The one entry of the list modules.
#include "common/siv.h"
#include "common/siv_internal.h"
#include "common/siv_layout.h"
#include "common/viewer.h"

#include <cstring>

using siv_detail::clamp;

short _p_siv1(const char* line, char kind)
{
    siv_detail::state().call_kind = kind;
    short page = siv_prms.page_counter;
    short code = siv_prms.function_code;

    // On the screen a page that cannot take the held lines is shown first.
    if (code == SIV_FLUSH_HOLD) {
        siv_prms.function_code = SIV_ROOM;
        siv_detail::dispatch();
        siv_prms.function_code = code;
        if (siv_prms.return_code == SIV_NO_ROOM && kind == 'N') {
            SIV_nayta_sivu();
            ++page;
        }
        siv_detail::state().call_kind = kind;
    }

    // The line may be the current line itself; a row length from a settings
    // file never copies past the buffer.
    int n = clamp(siv_prms.row_length, 0, SIV_MAX_ROW);
    if (n > 0) {
        const char* src = line != nullptr ? line : "";
        size_t len = strnlen(src, static_cast<size_t>(n));
        std::memmove(siv_prms.current_line, src, len);
        siv_prms.current_line[len] = '\0';
    }

    siv_detail::dispatch();
    siv_report();

    if (siv_prms.return_code == SIV_HOLD_FULL) {
        siv_prms.function_code = SIV_FLUSH_HOLD;
        siv_detail::dispatch();
        siv_report();
    }

    if (code != SIV_INIT && code != SIV_CLOSE && kind == 'N' &&
        (siv_prms.return_code == SIV_PAGE_ENDED || siv_prms.page_counter != page)) {
        short rc = siv_prms.return_code;
        SIV_nayta_sivu();
        // The module sees this call's result unless the restart failed.
        if (siv_prms.return_code != SIV_ERROR)
            siv_prms.return_code = rc;
    }

    siv_prms.function_code = code;
    return siv_prms.return_code;
}
