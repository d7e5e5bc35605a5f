// Not in use yet: replaced by the cash-day module's dialog when it is built.
// Opens and closes nothing; the callers look at the databases afterwards.
#include "till/actions.h"

int16_t run_cash_day_dialog(int16_t mode)
{
    show_not_in_use(mode == 1 ? "Kassapäivän avaus" : "Kassapäivän sulkeminen");
    return mode == 1 ? 0 : 1;
}

void attach_cash_day_module() {}
