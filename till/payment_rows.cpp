/*
 * Splits a sale's total over payment methods, refuses amounts that break the rules and keeps the
 * change current. The payment handlers read amounts back from the form as int64_t, so sums can be
 * tested with money_fits before they are narrowed. Tests run while a field is edited and again in
 * check_payments_accepted, because an unchanged proposal passes VAL_mtapamk unexamined. Row 0 is
 * cash and is tied to saatu_mk: editing it overwrites the received amount, and the change is
 * computed from received instead of from that row. BF_myynti_sr and EF_myynti_sr write to
 * sale_form directly and then redisplay what they changed.
 */
#include "till/payment_rows.h"

#include <cstdio>
#include <cstring>

#include "common/choice.h"
#include "common/views.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "till/sale_lines.h"
#include "till/sales_form.h"
#include "till/startup.h"
#include "databases/tq1db_access.h"

namespace {

int64_t form_total(kit::Form* form)
{
    return kit::form_long(form, "yhteensa_mk");
}

int64_t row_amount(kit::Field* region, int row)
{
    return kit::region_cell_long(region, row, COL_AMOUNT);
}

// Adds in 64 bits, so rows that each fit the money range cannot overflow before sums_fit looks at
// the result.
int64_t payments_sum(kit::Field* region)
{
    int64_t sum = 0;
    for (int r = 0; r < PAYMENT_ROWS; ++r)
        sum += row_amount(region, r);
    return sum;
}

// Handles refunds by mirroring the comparison: a total of 5000 is covered by 5000 or more, a total
// of -500 by -500 or less. A total of 0 gives false, so Enter does not jump out of the rows on an
// empty sale.
bool covers(int64_t total, int64_t sum)
{
    return (total > 0 && sum >= total) || (total < 0 && sum <= total);
}

// Row 0 is left out because received stands in for it. With a total of 5000, 2000 in row 1 and
// 4000 received, the change is 2000 + 0 + 4000 - 5000 = 1000.
int64_t change_of(kit::Form* form, kit::Field* region)
{
    int64_t change = row_amount(region, 1) + row_amount(region, 2) +
                     kit::form_long(form, "saatu_mk") - form_total(form);
    return change < 0 ? 0 : change;
}

// The amounts as they now stand must leave every sum within the money range.
bool sums_fit(kit::Form* form, kit::Field* region)
{
    if (money_fits(payments_sum(region)) && money_fits(change_of(form, region)))
        return true;
    kit::error_show("Summa liian suuri", true, false);
    return false;
}

void tell_minimum(int32_t minimum)
{
    char amount[16], text[120];
    format_amount(amount, minimum, "######@##");
    std::snprintf(text, sizeof text, "Maksutavan minimimäärä %s alitettu! Nollaa ensin mk ja ...",
                  amount);
    kit::error_show(text, true, false);
}

void redisplay(kit::Form* form, const char* name)
{
    if (kit::Field* it = kit::form_item(form, name))
        kit::item_redisplay(it);
}

}  // namespace

// Entering the sale rows starts the payments afresh.
int BF_myynti_sr(kit::Form* form)
{
    // Only the amounts and received are cleared; the methods stay in their rows. The buffer is
    // written behind the form's back, so both places need a redisplay.
    sale_form.received = 0;
    for (payment_row& p : sale_form.payments)
        p.amount = 0;
    if (kit::Field* r = GetMtapaSRPTR())
        kit::item_redisplay(r);
    redisplay(form, "saatu_mk");
    return 1;
}

// Leaving them: a plain cash sale is paid by default.
int EF_myynti_sr(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    // The default payment below copies sale_form.total, so the total has to be recomputed first.
    recompute_sale(form);
    // Both must be 0, so cash the cashier has already entered is not overwritten.
    if (sale_form.received == 0 && sale_form.payments[0].amount == 0) {
        sale_form.received = sale_form.total;
        sale_form.payments[0].amount = sale_form.total;
        if (kit::Field* r = GetMtapaSRPTR())
            kit::item_redisplay(r);
        redisplay(form, "saatu_mk");
    }
    // The change shown may be that of the total before the rows changed.
    compute_change(form);
    return 1;
}

int BS_mtapa_sr(kit::Form*)
{
    return 1;
}
int ER_mtapa_sr(kit::Form*)
{
    return 1;
}
int BF_mtapa(kit::Form*)
{
    return 1;
}
int EF_mtapa(kit::Form*)
{
    return 1;
}
int BF_saatumk(kit::Form*)
{
    return 1;
}

// An empty amount cell is offered what the other rows leave unpaid.
int BF_mtapamk(kit::Form* form)
{
    kit::Field* region = GetMtapaSRPTR();
    int r = kit::region_current_row(region);
    if (r < 0 || r >= PAYMENT_ROWS || row_amount(region, r) != 0)
        return 1;
    // A proposal into a row without a method would be accepted unchanged,
    // and an amount without a method is what the rows must refuse.
    char method[8] = {};
    kit::region_cell_text(region, r, COL_METHOD, method, sizeof method);
    if (method[0] == '\0')
        return 1;
    // The current row is 0 here, so the sum is that of the other rows: a total of 10000 with 6000
    // already entered proposes 4000. An overpaid sale or a refund gets no proposal.
    int64_t rest = form_total(form) - payments_sum(region);
    if (rest > 0 && money_fits(rest))
        kit::region_put_cell_long(region, r, COL_AMOUNT, rest);
    return 1;
}

int VAL_mtapamk(char*, kit::Field* field, kit::Form* form)
{
    if (kit::form_is_quitting(form) || !kit::item_changed(field))
        return 1;
    kit::Field* region = kit::item_region(field);
    int r = kit::region_current_row(region);
    if (r < 0 || r >= PAYMENT_ROWS)
        return 1;
    char method[8] = {};
    kit::region_cell_text(region, r, COL_METHOD, method, sizeof method);
    int64_t amount = row_amount(region, r);
    // Has to come before the cast to int32_t in the limit check, which would otherwise cut a large
    // amount.
    if (!money_fits(amount)) {
        kit::error_show("Summa liian suuri", true, false);
        return 0;
    }
    if (!sums_fit(form, region))
        return 0;
    if (amount != 0 && method[0] == '\0') {
        kit::error_show("Maksutapa ilmoittamatta! Nollaa ensin mk ja laita sitten maksutapa.", true,
                        false);
        // Moves the cursor to the empty method cell. EF_mtapamk recognises the same state and does
        // nothing, so that this move stands.
        kit::region_goto(region, r, COL_METHOD);
        return 0;
    }
    int32_t limit = 0;
    // Only -1 refuses the amount. Results 1 and 2 let it through, as remind_buyer_checks deals
    // with them after acceptance.
    if (check_payment_limits(method, static_cast<int32_t>(amount), &limit) == -1) {
        tell_minimum(limit);
        return 0;
    }
    return 1;
}

int EF_mtapamk(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    kit::Field* cell = kit::form_current_cell(form);
    kit::Field* region = GetMtapaSRPTR();
    int r = kit::region_current_row(region);
    int key = kit::form_last_key(form);
    char method[8] = {};
    kit::region_cell_text(region, r, COL_METHOD, method, sizeof method);
    if (method[0] == '\0' && row_amount(region, r) != 0)
        return 1;  // refused: the validator sent the cursor to the method
    if (kit::item_changed(cell)) {
        // Received follows the cash row, which keeps it from falling below that row as
        // check_received demands. A larger sum handed over is typed into saatu_mk afterwards.
        if (r == 0)
            kit::form_put_long(form, "saatu_mk", row_amount(region, 0));
        compute_change(form);
        // Once the total is covered, Enter skips the remaining rows.
        if (key == kit::K_ENTER && covers(form_total(form), payments_sum(region))) {
            kit::form_goto_next(form);
            return 1;
        }
    }
    // Leaves the region at its edges: up from the first row, or Enter or down from the amount cell
    // of the last.
    if (r == 0 && key == kit::K_UP)
        kit::form_goto_prev(form);
    else if (r == PAYMENT_ROWS - 1 && kit::region_current_col(region) == COL_AMOUNT &&
             (key == kit::K_ENTER || key == kit::K_DOWN))
        kit::form_goto_next(form);
    return 1;
}

// Leaving the payment rows needs them to cover the total.
int ES_mtapa_sr(kit::Form* form)
{
    if (!check_payments_complete(form)) {
        // The refusal works through the next action, not through the result, which is 1 either
        // way.
        kit::form_set_next_action(form, kit::AC_SAMEITEM);
        kit::region_goto(GetMtapaSRPTR(), 0, 0);
        return 1;
    }
    compute_change(form);
    return 1;
}

int check_payments_complete(kit::Form* form)
{
    // Quitting must not be held up by an unpaid total.
    if (kit::form_is_quitting(form))
        return 1;
    int64_t sum = payments_sum(GetMtapaSRPTR());
    int64_t total = form_total(form);
    // The sign of the total decides the direction: 4500 against 5000 is short by 500, and -400
    // against -1000 is short by -600.
    bool short_paid = (total > 0 && sum < total) || (total < 0 && sum > total);
    if (!short_paid)
        return 1;
    char missing[16], text[120];
    int64_t gap = total - sum;
    // A gap outside the money range is shown as 0 instead of being cut by the cast.
    format_amount(missing, static_cast<int32_t>(money_fits(gap) ? gap : 0), "#####@##");
    std::snprintf(text, sizeof text, "Maksutavoista puuttuu %s mk! Paina [enter]", missing);
    kit::error_show(text, true, true);
    return 0;
}

int compute_change(kit::Form* form)
{
    int64_t change = change_of(form, GetMtapaSRPTR());
    // A change too large for the money range is shown as MONEY_LIMIT.
    kit::form_put_long(form, "takaisin_mk", money_fits(change) ? change : MONEY_LIMIT);
    return 1;
}

int check_payment_rows(kit::Form*)
{
    kit::Field* region = GetMtapaSRPTR();
    for (int r = 0; r < PAYMENT_ROWS; ++r) {
        char method[8] = {};
        kit::region_cell_text(region, r, COL_METHOD, method, sizeof method);
        int64_t amount = row_amount(region, r);
        if (amount != 0 && method[0] == '\0') {
            kit::error_show("Maksutapa ilmoittamatta! Nollaa ensin mk ja laita sitten maksutapa.",
                            true, false);
            return 0;
        }
        // A proposed amount accepted unchanged was never validated.
        int32_t limit = 0;
        // An amount beyond the range skips the limit test, since it could not be narrowed intact.
        if (money_fits(amount) &&
            check_payment_limits(method, static_cast<int32_t>(amount), &limit) == -1) {
            tell_minimum(limit);
            return 0;
        }
    }
    return 1;
}

int check_received(kit::Form* form)
{
    if (kit::form_long(form, "saatu_mk") < row_amount(GetMtapaSRPTR(), 0)) {
        kit::error_show("Saatu mk ei voi olla pienempi kuin KÄTE", true, false);
        return 0;
    }
    return 1;
}

int check_payments_accepted(kit::Form* form)
{
    // A refusal sends the cursor to what the cashier has to fix.
    if (!check_payment_rows(form) || !check_payments_complete(form)) {
        kit::form_goto(form, "maksutavat_sr");
        return 0;
    }
    if (!check_received(form)) {
        kit::form_goto(form, "saatu_mk");
        return 0;
    }
    // The change is posted as it follows from what is accepted.
    compute_change(form);
    return 1;
}

int VAL_saatumk(char*, kit::Field* field, kit::Form* form)
{
    // Runs even when the field is unchanged, unlike VAL_mtapamk. The range is tested before
    // received is compared with the cash row and used in the sums.
    if (!money_fits(kit::item_long(field))) {
        kit::error_show("Summa liian suuri", true, false);
        return 0;
    }
    if (!check_received(form))
        return 0;
    return sums_fit(form, GetMtapaSRPTR()) ? 1 : 0;
}

int EF_saatumk(kit::Form* form)
{
    compute_change(form);
    return 1;
}

int check_payment_limits(const char* method, int32_t amount, int32_t* limit)
{
    *limit = 0;
    // Refunds and empty rows have no limits to meet, so the database is not asked.
    if (amount <= 0)
        return 0;
    payment_method_rec m;
    // A code that would not fit the record's field with its terminator is treated as unknown.
    if (std::strlen(method) >= sizeof m.mtapakoodi)
        return 0;
    std::memset(&m, 0, sizeof m);
    if (dd_find_payment_method(method, &m) != 0)
        return 0;
    int result = 0;
    // A limit of 0 in the record means that there is none. The comparisons are strict, so an
    // amount equal to a limit passes.
    if (m.min_amount != 0 && m.min_amount > amount) {
        *limit = m.min_amount;
        result = -1;
    }
    if (m.id_limit != 0 && amount > m.id_limit) {
        *limit = m.id_limit;
        result = 1;
    }
    // Replaces an identification result: with limits 10000 and 50000, an amount of 20000 gives 1
    // and 60000 gives 2 with *limit 50000.
    if (m.auth_limit != 0 && amount > m.auth_limit) {
        *limit = m.auth_limit;
        result = 2;
    }
    return result;
}

// Reads first[1] and first[2] whatever the count, so first must point to at least three rows.
int remind_buyer_checks(const payment_row* first, int)
{
    int32_t limit = 0;
    int second = check_payment_limits(first[1].method, first[1].amount, &limit);
    int third = check_payment_limits(first[2].method, first[2].amount, &limit);
    if (second <= 0 && third <= 0)
        return 1;
    // If no window can be made, the reminder is skipped and the sale goes on.
    kit::Window* w = kit::window_new(5, 5, 10, 40, 1, kit::Border::Double);
    if (w == nullptr)
        return 1;
    kit::window_show(w);
    kit::beep();
    kit::beep();
    // One row over its authorisation limit is enough to replace the identification text with the
    // authorisation one.
    if (second != 2 && third != 2) {
        kit::window_print(w, "\n Muista ostajan tunnistus\n");
    } else {
        kit::beep();
        kit::window_print(w, "\n Muista ostajan KATE VARMENNUS\n");
        // The shop's number of the card authorisation service.
        char phone[31] = {};
        // A failed lookup empties the buffer, so the line is printed without a number.
        if (chon_selitys(tq10_clist_mfp, "*OLETUSARVOT", "VARMENNUS-PUH", phone, 30) != 0)
            phone[0] = '\0';
        kit::window_printf(w, " puh. %s\n", phone);
    }
    kit::window_print(w, " sekä asianmukaiset merkinnät!\n");
    kit::window_print(w, "\n Paina [enter]\n");
    kit::wait_key();
    kit::window_free(w);
    return 1;
}
