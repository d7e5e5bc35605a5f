#include "till/posting_steps.h"

#include <cstdio>

#include "common/dbfunc.h"
#include "databases/tq1db_access.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "kit/window.h"

namespace {

// The posting is stored whole; only a sync after its commit point failed.
void tell_stored_despite_disk_error(int32_t voucher)
{
    char text[120];
    std::snprintf(text, sizeof text,
                  "Tosite %ld tallennettu; levy ilmoitti sen jälkeen virheestä. Paina <enter>",
                  static_cast<long>(voucher));
    kit::error_show(text, true, true);
}

}  // namespace

bool run_posting(const char* name, int32_t voucher, const std::function<bool()>& post)
{
    // A posting that does not commit leaves the memory as it found it.
    const mpv day_before = day_buffer;
    const int32_t sale_before = current_sale_address;
    if (dd_tx_begin(name) != engine::DONE)
        return false;
    bool stored = post();
    paiv_mpv(voucher);
    // A day record without its header would be half a posting.
    if (!stored)
        engine::tx_mark_failed();
    char what[40];
    std::snprintf(what, sizeof what, "tosite %ld", static_cast<long>(voucher));
    bool committed = false;
    int16_t ended = dd_tx_end(&committed, what);
    if (!committed) {
        day_buffer = day_before;
        current_sale_address = sale_before;
    } else if (ended != engine::DONE) {
        tell_stored_despite_disk_error(voucher);
    }
    return committed;
}

void tell_not_stored(const char* what, int32_t voucher)
{
    char text[120];
    std::snprintf(text, sizeof text, "%s %ld ei kirjattu, tietoja ei tallennettu. Paina <enter>",
                  what, static_cast<long>(voucher));
    kit::error_show(text, true, true);
}

void tell_form_error(const char* format, const char* function)
{
    char text[160];
    std::snprintf(text, sizeof text, format, "TQ013: ", function, kit::error());
    kit::error_show(text, false, true);
}
