// Steps of the sale action after the cashier accepted the sales form: the
// reminders, the posting inside "tall_myynti", the day record, the documents.
#include <cstring>

#include "till/actions.h"
#include "till/payment_rows.h"
#include "till/posting_steps.h"
#include "till/print/print_documents.h"
#include "till/sale_posting.h"
#include "till/sales_form.h"
#include "databases/tq1db_access.h"

namespace {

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
    if (!run_posting("tall_myynti", sale_form.voucher,
                     [header] { return post_sale(header) != 0; })) {
        tell_not_stored("Myyntiä", sale_form.voucher);
        return 1;
    }
    print_documents(0, current_sale_address, 0);
    if (cash_on_delivery(*header))
        cod_form_not_in_use(current_sale_address);
    return 1;
}
