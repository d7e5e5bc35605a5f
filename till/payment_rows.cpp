#include "till/payment_rows.h"

#include "kit/form.h"
#include "till/sale_lines.h"
#include "till/sales_form.h"

// Entering the sale rows starts the payments afresh.
int BF_myynti_sr(kit::Form* form)
{
    sale_form.received = 0;
    for (payment_row& p : sale_form.payments)
        p.amount = 0;
    if (kit::Field* r = GetMtapaSRPTR())
        kit::item_redisplay(r);
    if (kit::Field* s = kit::form_item(form, "saatu_mk"))
        kit::item_redisplay(s);
    return 1;
}

// Leaving them: a plain cash sale is paid by default.
int EF_myynti_sr(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    recompute_sale(form);
    if (sale_form.received == 0 && sale_form.payments[0].amount == 0) {
        sale_form.received = sale_form.total;
        sale_form.payments[0].amount = sale_form.total;
        if (kit::Field* r = GetMtapaSRPTR())
            kit::item_redisplay(r);
        if (kit::Field* s = kit::form_item(form, "saatu_mk"))
            kit::item_redisplay(s);
    }
    return 1;
}

int BS_mtapa_sr(kit::Form*) { return 1; }
int ER_mtapa_sr(kit::Form*) { return 1; }
int BF_mtapa(kit::Form*) { return 1; }
int EF_mtapa(kit::Form*) { return 1; }
int BF_saatumk(kit::Form*) { return 1; }

// The payment checks replace these.
int ES_mtapa_sr(kit::Form*) { return 1; }
int BF_mtapamk(kit::Form*) { return 1; }
int VAL_mtapamk(char*, kit::Field*, kit::Form*) { return 1; }
int EF_mtapamk(kit::Form*) { return 1; }
int VAL_saatumk(char*, kit::Field*, kit::Form*) { return 1; }
int EF_saatumk(kit::Form*) { return 1; }
