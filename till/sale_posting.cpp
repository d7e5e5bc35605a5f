/*
 * Turns the filled sales form into stored records. post_sale builds the header and stores it, then
 * stores a line for each row with a code and lowers the product's stock, and at the end rewrites
 * the header with the margin and net figures gathered from the lines. The records pass through
 * sale_header_buffer and sale_line_buffer, which the store functions read, so each must be filled
 * before its call. current_sale_address ties the steps together: lisaa_myyrec sets it and paiv_myy
 * uses it to find the header again.
 */
#include "till/sale_posting.h"

#include <cstring>

#include "common/dbfunc.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "databases/audit_log.h"
#include "till/sales_form.h"
#include "databases/tosnro.h"
#include "databases/tq1db_access.h"
#include "till/vat.h"

namespace {

// Copies at most width - 1 bytes of a NUL-terminated text.
template <size_t N, size_t M>
void copy_code(char (&dst)[N], const char (&src)[M], size_t most = N - 1)
{
    // The whole field is zeroed, so the bytes after the text are zero in the stored record.
    // strnlen keeps the read inside a source with no terminator, and a longer text is cut; `most`
    // must stay below N for the copy to end in a zero.
    std::memset(dst, 0, N);
    size_t n = strnlen(src, M);
    if (n > most)
        n = most;
    std::memcpy(dst, src, n);
}

// Keeps the low 32 bits, so a sum out of range wraps instead of stopping at the limit: 4294967297
// becomes 1.
int32_t low32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Such a line has no product behind it: it keeps its typed code and moves no stock.
bool is_free_line(const char* code)
{
    return code[0] == '\\';
}

// The working sums of one posting.
struct posting_sums {
    // 64 bits wide, so adding up the rows cannot overflow; low32 narrows the results for the
    // header.
    int64_t vat_total = 0;   // line totals of the lines that carry VAT
    int64_t vat_margin = 0;  // their margins
    int64_t retail = 0;      // OVH of every posted row
    int64_t margin = 0;
};

// Builds the line in sale_line_buffer, stores it, and adds its figures to the sums that post_sale
// turns into the header's margin and net totals.
void post_line(const sale_row& row, const myy& header, int32_t vat_rate, posting_sums& sums)
{
    tuo& t = sale_line_buffer;
    std::memset(&t, 0, sizeof t);
    t.myynti_nro = header.myynti_nro;
    t.cash_day = header.cash_day;
    const product_extract& x = row.extract;
    // A product line takes its code from the product record, because the cell also accepts an EAN
    // code, which may not be the product code.
    if (is_free_line(row.code))
        copy_code(t.product_code, row.code, 9);
    else
        copy_code(t.product_code, x.tuotekdi, 9);
    copy_code(t.product_name, row.name, 30);
    t.quantity = row.quantity;
    t.unit_price = row.unit_price;
    t.line_total = row.line_total;
    t.retail_price = x.OVH;
    sums.retail += x.OVH;
    t.unit_cost = x.KH;
    copy_code(t.sort_code, x.LAJITTELUKDI);
    copy_code(t.item_class, x.item_class);
    copy_code(t.yksikko, x.yksikko);
    copy_code(t.seller_code, header.seller_code);

    // Kept with the line, so that a void copy carries VAT where this did.
    t.vat_flag = x.vat_flag == 'E' ? 'E' : 'K';
    bool counted = false;
    // line_margin reports through `counted` whether the margin belongs in the sale's margin; the
    // line keeps its own figure either way.
    t.line_margin = line_margin(t.item_class, t.quantity, t.line_total, t.unit_cost, &counted);
    if (counted)
        sums.margin += t.line_margin;
    // Flag 'E' keeps the line out of the VAT sums and leaves its VAT at 0 from the memset; any
    // other flag is treated as carrying VAT.
    if (x.vat_flag != 'E') {
        sums.vat_total += t.line_total;
        sums.vat_margin += t.line_margin;
        t.line_vat = vat_portion(t.line_total, vat_rate);
    }
    // A day set here makes lisaa_tuo join the line to PVM_ERI as well; lines of other classes keep
    // 0 and stay out of that set.
    if (std::strcmp(t.item_class, "VKOT") == 0 || std::strcmp(t.item_class, "VKMY") == 0)
        t.eri_day = header.cash_day;

    // Stock moves only for a stored line with a real product code. The status of the stock change
    // is not looked at, so a failure there does not stop the posting.
    if (lisaa_tuo() == engine::DONE && t.product_code[0] != '\0' && !is_free_line(t.product_code))
        decrement_stock(x.dba, &t);
}

}  // namespace

void clear_sale_header()
{
    std::memset(&sale_header_buffer, 0, sizeof sale_header_buffer);
}

// The margin and net fields stay 0 here, since they are known only after the lines are posted.
int build_sale_header(myy* h, const sale_form_data* data)
{
    std::memset(h, 0, sizeof *h);
    h->myynti_nro = data->voucher;
    // The mode the caller set becomes the transaction type; bc00_sale sets 1.
    h->myynti_tapahtuma = operation_mode;
    h->cash_day = day_buffer.kassapaiva;
    // Drops the last two digits: 143025 becomes 1430.
    h->time_hhmm = kit::time_of_day() / 100;
    h->manual_total = data->typed_total;
    copy_code(h->seller_code, data->seller_code);
    copy_code(h->cashier_code, data->cashier_code);
    for (int i = 0; i < PAYMENT_ROWS; ++i) {
        // Slot i belongs to payment row i, so amounts in rows 0 and 2 leave slot 1 empty between
        // them.
        const payment_row& p = data->payments[i];
        if (p.amount == 0)
            continue;  // a code shown with no amount leaves its slot empty
        copy_code(h->slot[i].method_code, p.method);
        h->slot[i].amount = p.amount;
    }
    h->total = data->total;
    h->rounding = data->rounding;
    h->received = data->received;
    h->change_given = data->change;
    h->vat_rate = data->vat_rate;
    return 1;
}

// The log and the voucher number are written before the record, so they are there even when the
// store fails.
int16_t lisaa_myyrec()
{
    write_sale_log();
    save_voucher_number();
    int16_t st = engine::fillnew(tq1db::MYY, &sale_header_buffer, tq1db::DB_KASSA);
    dd_check(0, "lisaa_myyrec/fillnew(myy)");
    if (st == engine::DONE) {
        // The address must be taken while the new header is still the current record; storing the
        // lines makes others current.
        engine::crget(&current_sale_address, tq1db::DB_KASSA);
        engine::connect(tq1db::PVM_MYY, tq1db::DB_KASSA);
        // Makes this header the owner that lisaa_tuo connects each line to, so it has to be done
        // before the first line.
        engine::setor(tq1db::MYY_TUO, tq1db::DB_KASSA);
    }
    return st;
}

int16_t lisaa_tuo()
{
    write_line_log();
    int16_t st = engine::fillnew(tq1db::TUO, &sale_line_buffer, tq1db::DB_KASSA);
    dd_check(0, "lisaa_tuo/fillnew(tuo)");
    if (st == engine::DONE) {
        engine::DbAddr dba = 0;
        engine::crget(&dba, tq1db::DB_KASSA);
        engine::connect(tq1db::MYY_TUO, tq1db::DB_KASSA);
        engine::connect(tq1db::PVM_TUO, tq1db::DB_KASSA);
        if (sale_line_buffer.eri_day != 0)
            engine::connect(tq1db::PVM_ERI, tq1db::DB_KASSA);
    }
    return st;
}

// Goes back to the header by its address, because the lines stored since have moved the current
// record.
int paiv_myy()
{
    write_sale_log();
    if (engine::crset(&current_sale_address, tq1db::DB_KASSA) != engine::DONE) {
        dd_check(0, "paiv_myy/crset(myy_dba)");
        return 0;  // never rewrite some other record with the header
    }
    engine::recwrite(&sale_header_buffer, tq1db::DB_KASSA, tq1db::MYY);
    dd_check(0, "paiv_myy/recwrite(myy)");
    return 0;
}

int16_t decrement_stock(int32_t product_dba, const tuo* line)
{
    int16_t st;
    if (product_dba != 0) {
        st = engine::crset(&product_dba, tq1db::DB_VARASTO);
    } else {
        // One byte shorter than the field, so the key always ends in a zero.
        char code[sizeof line->product_code] = {};
        std::memcpy(code, line->product_code, sizeof code - 1);
        st = engine::keyfind(tq5db::TUOTEKDI, code, tq1db::DB_VARASTO);
    }
    if (st != engine::DONE)
        return st;
    int32_t stock = 0;
    st = engine::crread(tq5db::VARASTO_KPL, &stock, tq1db::DB_VARASTO);
    if (st != engine::DONE)
        return st;
    // Computed in 64 bits and held to the int32 range. Stock may go below zero (2 less 5 gives
    // -3), and a negative quantity raises it (5 less -2 gives 7).
    int64_t left = static_cast<int64_t>(stock) - line->quantity;
    if (left > INT32_MAX)
        left = INT32_MAX;
    if (left < INT32_MIN)
        left = INT32_MIN;
    stock = static_cast<int32_t>(left);
    return engine::crwrite(tq5db::VARASTO_KPL, &stock, tq1db::DB_VARASTO);
}

int16_t post_sale(myy* header)
{
    myy& h = sale_header_buffer;
    build_sale_header(&h, &sale_form);
    *header = h;
    // Put back if the header is not stored, so the caller's current sale stays what it was.
    const int32_t before = current_sale_address;
    if (lisaa_myyrec() != engine::DONE) {
        current_sale_address = before;
        return 0;
    }
    posting_sums sums;
    for (const sale_row& row : sale_form.rows) {
        if (row.code[0] == '\0')
            continue;  // a filled row after an empty one is still posted
        post_line(row, h, sale_form.vat_rate, sums);
    }
    // Must be set before net_margin, which starts from it.
    h.margin = low32(sums.margin);
    // The VAT is worked out once on the sum of the VAT lines, not added up from each line's
    // line_vat. If the total is 12200 and that VAT is 2200, the net total is 10000.
    h.net_total =
        low32(static_cast<int64_t>(h.total) - vat_portion(sums.vat_total, sale_form.vat_rate));
    h.net_margin =
        low32(static_cast<int64_t>(h.margin) - vat_portion(sums.vat_margin, sale_form.vat_rate));
    h.retail_sum = low32(sums.retail);
    // The header was stored before its lines, with these figures still 0, so it is written a
    // second time.
    paiv_myy();
    *header = h;
    return 1;
}
