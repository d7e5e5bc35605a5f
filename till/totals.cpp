#include "till/totals.h"

#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "till/sale_lines.h"
#include "till/sales_form.h"

namespace {

int32_t shown_rounding = 0;

void redisplay(const char* name)
{
    if (tq10_fm == nullptr)
        return;
    if (kit::Field* it = kit::form_item(tq10_fm, name))
        kit::item_redisplay(it);
}

}  // namespace

void forget_shown_rounding()
{
    shown_rounding = 0;
}

int round_cash_amount(int32_t* amount, int32_t* difference)
{
    int64_t x = *amount;
    if (x <= 0) {
        *difference = 0;
        return 0;
    }
    int64_t rounded = (x + 5) / 10 * 10;
    *difference = static_cast<int32_t>(rounded - x);
    *amount = static_cast<int32_t>(rounded);
    return 1;
}

bool total_fits(int64_t sum)
{
    if (sum > 0)
        sum = (sum + 5) / 10 * 10;
    return money_fits(sum);
}

int64_t sale_sum(int replace_row, int64_t line_total)
{
    if (sale_form.typed_total != 0)
        return sale_form.typed_total;
    int64_t sum = 0;
    for (int r = 0; r < SALE_ROWS; ++r)
        sum += r == replace_row ? line_total : static_cast<int64_t>(sale_form.rows[r].line_total);
    return sum;
}

int compute_sale_total(kit::Form*)
{
    int64_t sum = sale_sum();
    // The fields refuse what would leave the range; this only guards the store.
    if (sum > MONEY_LIMIT - 5)
        sum = MONEY_LIMIT - 5;
    if (sum < -MONEY_LIMIT)
        sum = -MONEY_LIMIT;
    int32_t total = static_cast<int32_t>(sum);
    int32_t diff = 0;
    round_cash_amount(&total, &diff);
    sale_form.total = total;
    // Stored and redrawn every time: a stale difference would be posted.
    sale_form.rounding = diff;
    shown_rounding = diff;
    redisplay("yhteensa_mk");
    redisplay("ero_mk");
    return 1;
}

int EF_yhteishinta(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    kit::Field* region = get_sales_rows_region();
    bool typed = sale_form.typed_total != 0;
    for (int r = 0; r < SALE_ROWS; ++r) {
        sale_row& row = sale_form.rows[r];
        if (typed) {
            row.unit_price = 0;
            kit::region_cell_set_option(region, r, COL_PRICE, kit::OPT_SKIP, true);
        } else if (row.code[0] != '\0') {
            // An empty row keeps its price skipped (the empty-row state).
            kit::region_cell_set_option(region, r, COL_PRICE, kit::OPT_SKIP, false);
        }
    }
    if (region != nullptr) {
        kit::item_redisplay(region);
        kit::region_goto(region, 0, 0);
    }
    compute_sale_total(form);
    return 1;
}

int VAL_yhteishinta(char*, kit::Field* field, kit::Form*)
{
    // A typed total of 0 gives the total back to the rows, whose sum was
    // not held to the range while a typed total stood.
    int64_t typed = kit::item_long(field);
    if (!total_fits(typed != 0 ? typed : sale_sum())) {
        kit::error_show("Summa liian suuri", true, false);
        return 0;
    }
    return 1;
}
