// Lends the cash-day module what the till has: its name table (for
// EF_myyja_koodi), its seller list, defaults and override flag.
#include "till/actions.h"
#include "cashday/cashday.h"
#include "till/names.h"
#include "till/options.h"
#include "till/startup.h"

void attach_cash_day_module()
{
    static cashday_host host;
    host.names = tq1_names;
    host.sellers = &myyjat_mfp;
    host.defaults = &shop_defaults;
    host.day_override_flag = &day_override_flag;
    host.choices = nullptr;  // the dialog loads "tq80.cho" itself
    cashday_attach(&host);
}
