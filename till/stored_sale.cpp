// A stored sale shown on the sales form, or loaded as its negated copy for
// the void to post.
#include <cstring>

#include "common/choice.h"
#include "common/strings.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/form.h"
#include "till/sales_form.h"
#include "till/startup.h"
#include "databases/tq1db_access.h"

namespace {

void seller_name(const char* code, char* name)
{
    chon_selitys(myyjat_mfp, "*MYYJAT", code, name, 30);
}

// The VAT flag the line was posted with. A line stored before the flag was
// kept is VAT-free when its total carried no VAT.
char posted_vat_flag(const tuo& t)
{
    if (t.vat_flag != '\0')
        return t.vat_flag;
    return t.line_vat == 0 && t.line_total != 0 ? 'E' : 'K';
}

}  // namespace

int load_stored_sale(int sign)
{
    myy& h = sale_header_buffer;
    engine::recread(&h, tq1db::DB_KASSA);
    engine::setor(tq1db::MYY_TUO, tq1db::DB_KASSA);
    engine::crget(&current_sale_address, tq1db::DB_KASSA);
    if (sign == 1 && h.myynti_tapahtuma != tq1db::T_SALE)
        return 0;

    sale_form_data& d = sale_form;
    d.voucher = h.myynti_nro;
    long_to_date(d.date_text, h.cash_day, "DD.MM.YYYY");
    copy_field(d.seller_code, h.seller_code);
    copy_field(d.cashier_code, h.cashier_code);
    seller_name(d.seller_code, d.seller_name);
    seller_name(d.cashier_code, d.cashier_name);
    for (int i = 0; i < PAYMENT_ROWS; ++i) {
        copy_field(d.payments[i].method, h.slot[i].method_code);
        d.payments[i].amount = sign * h.slot[i].amount;
    }
    d.typed_total = sign * h.manual_total;
    d.total = sign * h.total;
    d.rounding = sign * h.rounding;
    d.received = sign * h.received;
    d.change = sign * h.change_given;

    bool flags_kept = false;
    int16_t st = engine::findfm(tq1db::MYY_TUO, tq1db::DB_KASSA);
    // Ten rows are all the form has; no stored sale has more.
    for (int r = 0; st == engine::DONE && r < SALE_ROWS; ++r) {
        tuo& t = sale_line_buffer;
        engine::recread(&t, tq1db::DB_KASSA);
        sale_row& row = d.rows[r];
        copy_field(row.code, t.product_code);
        copy_field(row.name, t.product_name);
        row.quantity = sign * t.quantity;
        row.unit_price = t.unit_price;
        row.line_total = sign * t.line_total;
        product_extract& x = row.extract;
        std::memset(&x, 0, sizeof x);
        copy_field(x.tuotekdi, t.product_code);
        x.OVH = t.retail_price;
        x.KH = t.unit_cost;
        copy_field(x.LAJITTELUKDI, t.sort_code);
        copy_field(x.item_class, t.item_class);
        copy_field(x.yksikko, t.yksikko);
        x.vat_flag = posted_vat_flag(t);
        flags_kept = flags_kept || t.vat_flag != '\0';
        st = engine::findnm(tq1db::MYY_TUO, tq1db::DB_KASSA);
    }
    // The rate the sale was posted at; a header stored before the rate was
    // kept (rate 0, lines without flags) takes the current one.
    d.vat_rate = h.vat_rate != 0 || flags_kept ? h.vat_rate : shop_defaults.vat_rate;
    return 1;
}

int show_sales_form()
{
    if (tq10_fm != nullptr)
        kit::form_show(tq10_fm);
    return 0;
}
