// Steps of the sale action after the cashier accepted the sales form: the
// reminders, the posting inside "tall_myynti", the day record, the documents.
#include <cstdio>
#include <cstring>

#include "engine/db.h"
#include "kit/window.h"
#include "till/actions.h"
#include "till/payment_rows.h"
#include "till/print/print_documents.h"
#include "till/sale_posting.h"
#include "till/sales_form.h"
#include "databases/tq1db_access.h"

namespace {

void tell_not_stored(int32_t voucher)
{
    char text[120];
    std::snprintf(text, sizeof text,
                  "Myyntiä %ld ei kirjattu, tietoja ei tallennettu. Paina <enter>",
                  static_cast<long>(voucher));
    kit::error_show(text, true, true);
}

// The sale is stored whole; only a sync after its commit point failed.
void tell_stored_despite_disk_error(int32_t voucher)
{
    char text[120];
    std::snprintf(text, sizeof text,
                  "Myynti %ld tallennettu; levy ilmoitti sen jälkeen virheestä. Paina <enter>",
                  static_cast<long>(voucher));
    kit::error_show(text, true, true);
}

bool cash_on_delivery(const myy& h)
{
    for (const payment_slot& s : h.slot)
        if (std::strcmp(s.method_code, "PENN") == 0 && s.amount > 0)
            return true;
    return false;
}

}  // namespace

int store_accepted_sale(myy* header)
{
    remind_buyer_checks(sale_form.payments, PAYMENT_ROWS);

    // A posting that does not commit leaves the memory as it found it.
    const mpv day_before = day_buffer;
    const int32_t sale_before = current_sale_address;
    if (engine::tx_begin("tall_myynti") != engine::DONE) {
        tell_not_stored(sale_form.voucher);
        return 1;
    }
    int16_t stored = post_sale(header);
    paiv_mpv(sale_form.voucher);
    // A day record without its sale would be half a posting.
    if (!stored)
        engine::tx_mark_failed();
    bool committed = false;
    int16_t ended = engine::tx_end(&committed);
    if (!committed) {
        day_buffer = day_before;
        current_sale_address = sale_before;
        tell_not_stored(sale_form.voucher);
        return 1;
    }
    if (ended != engine::DONE)
        tell_stored_despite_disk_error(sale_form.voucher);
    print_documents(0, current_sale_address, 0);
    if (cash_on_delivery(*header))
        cod_form_not_in_use(current_sale_address);
    return 1;
}
