// Lends the cash-day module what tq8 has: its name table (for its own
// EF_myyja_koodi), the seller list, defaults, override flag and "tq80.cho",
// which the program loaded at start-up.
#include "cashday/cashday.h"
#include "reports/tq8.h"

void attach_cash_day_module()
{
    static cashday_host host;
    host.names = tq8_names;
    host.sellers = &tq8.sellers;
    host.defaults = &tq8.defaults;
    host.day_override_flag = &tq8.day_override_flag;
    host.choices = &tq8.choices;
    cashday_attach(&host);
}
