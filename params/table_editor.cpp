// What the seller and payment-method tables share: running the table with
// the store question, refusals shown at a row's cell, deleting a row's record.
#include <string>

#include "common/dbfunc.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "params/tq7.h"

int edit_table(kit::Form* form, kit::Field* reg, const char* tx, bool (*store)())
{
    kit::form_show(form);
    kit::region_goto(reg, 0, 0);
    kit::region_scroll_to(reg, 0);
    kit::form_redraw(form);
    int action = run_form_ask_save(0, form);

    bool stored = false;
    if (action == kit::AC_EXIT) {
        dd_tx_begin(tx);
        bool wrote = store();
        engine::tx_end(&stored);
        stored = stored && wrote;
    }
    show_store_outcome(stored);
    kit::form_hide(form);
    return 0;
}

int cell_verdict(const char* why)
{
    if (why == nullptr)
        return 1;
    kit::error_show(why, true, false);
    return 0;
}

void refuse_at(kit::Form* form, kit::Field* reg, int row, int col, const char* why)
{
    kit::form_goto_item(form, reg);
    kit::region_goto(reg, row, col);
    kit::error_show(why, true, false);
}

void delete_row_record(const engine::DbAddr* addr, const char* what)
{
    engine::crset(addr, 0);
    dd_check(0, ("crset: " + std::string(what)).c_str());
    engine::delete_record(0);
    dd_check(0, what);
}
