// The sale body: lines, totals, and the lines the flags ask for.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/dbfunc.h"
#include "engine/db.h"
#include "till/print/doc_page.h"
#include "till/print/print_state.h"
#include "till/print/receipt.h"
#include "databases/tq1db.h"
#include "databases/tq1db_access.h"

namespace {

std::string formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* fmt, ...)
{
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    // Text beyond 255 characters is cut off, not written past the buffer.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

bool class_is(const tuo& t, const char* cls)
{
    // The class is compared over its five bytes, terminator included.
    char want[5] = {};
    // strncpy fills the rest of want with zeros, so the terminator takes part in the comparison
    // and a longer class that merely begins with "KULJ" does not match.
    std::strncpy(want, cls, sizeof want);
    return std::memcmp(t.item_class, want, sizeof want) == 0;
}

void print_one_line(const tuo& t, short occasion)
{
    // Flags set here are read later: print_sale_body tests rental once all lines are out, and
    // print_documents tests delivery after the whole document.
    if (class_is(t, "KULJ"))
        document_flags.delivery = true;
    if (class_is(t, "VUOK"))
        document_flags.rental = true;

    std::string code = field_text(t.product_code, sizeof t.product_code);
    // One leading backslash is left off the printed code: "\123" shows as "123".
    if (!code.empty() && code[0] == '\\')
        code.erase(0, 1);
    std::string name = field_text(t.product_name, sizeof t.product_name);
    std::string unit = field_text(t.yksikko, sizeof t.yksikko);
    int32_t qty = t.quantity;
    std::string qty_text = qty != 0 ? std::to_string(qty) : "";
    std::string price_text, total_text;
    // With a nonzero manual_total, or a unit price of 0, both texts stay empty and the line prints
    // without amounts.
    if (sale_header_buffer.manual_total == 0 && t.unit_price != 0) {
        price_text = money_text(t.unit_price);
        total_text = money_text(t.line_total);
    }
    // The delivery list shows no prices in either layout.
    bool with_prices = occasion != OCC_DELIVERY;
    int amount_col = layout_value(DL_SUMMA_POS);

    std::string line;
    if (invoice_layout()) {
        // A short code is padded to 10 characters but a long one is not cut; the name takes
        // exactly 30 and the quantity at least 5. Normally the price thus starts after 10 + 1 + 30
        // + 5 + 1 = 47 characters.
        line = formatted("%-10s %-30.30s%5s ", code.c_str(), name.c_str(), qty_text.c_str());
        if (with_prices) {
            line += price_text;
            // Keeps a long price from running into the amount column.
            cut_at(line, amount_col);
            place_at(line, amount_col, total_text);
        }
        print_line(line);
        return;
    }
    // Code and name share 30 characters, so a 10-character code leaves 19 for the name.
    line = formatted("%-30.30s", (code + " " + name).c_str());
    if (with_prices) {
        cut_at(line, amount_col);
        place_at(line, amount_col, total_text);
    }
    print_line(line);
    // Quantities 1, 0 and -1 get no second row; 3 or -3 gets one with the unit and, where prices
    // are shown, the unit price.
    if (qty > 1 || qty < -1) {
        if (with_prices)
            line = formatted("%5s %-3.3s %s Mk/%s", qty_text.c_str(), unit.c_str(),
                             price_text.c_str(), unit.c_str());
        else
            line = formatted("%5s %-3.3s", qty_text.c_str(), unit.c_str());
        print_line(line);
    }
}

void label_line(const char* label, int64_t amount)
{
    std::string line;
    place_at(line, layout_value(DL_MAKSUTAPA_POS), label);
    place_at(line, layout_value(DL_SUMMA_POS), money_text(amount));
    print_line(line);
}

bool kind_is_invoice(const char* code)
{
    payment_method_rec rec{};
    // A method that cannot be looked up counts as not being an invoice, so its amount stays out of
    // the giro sum.
    if (dd_find_payment_method(code, &rec) != engine::DONE)
        return false;
    return std::strncmp(rec.method_kind, "LASK", sizeof rec.method_kind) == 0;
}

}  // namespace

void print_sale_lines(short occasion)
{
    // Starts from the set owner that read_sale made current. A sale without lines gives END_OF_SET
    // at once and prints none; any other failure goes to dd_check.
    int16_t st = engine::findfm(tq1db::MYY_TUO, tq1db::DB_KASSA);
    if (st != engine::DONE && st != engine::END_OF_SET)
        dd_check(1, "print_sale_lines/findfm(MYY_TUO)");
    while (st == engine::DONE) {
        tuo line{};
        int32_t dba = 0;
        if (dd_recread_kassa1db(tq1db::TUO, &line, &dba, tq1db::DB_KASSA) != engine::DONE)
            break;
        print_one_line(line, occasion);
        // Moves on only after the current member has been read and printed, since the read takes
        // the record the set search made current.
        st = engine::findnm(tq1db::MYY_TUO, tq1db::DB_KASSA);
        if (st != engine::DONE && st != engine::END_OF_SET)
            dd_check(1, "print_sale_lines/findnm(MYY_TUO)");
    }
}

void print_totals()
{
    const myy& h = sale_header_buffer;
    // Counted afresh on each call, in step with the payment rows printed below.
    invoice_kind_total = 0;
    print_separator('-');

    int64_t total = h.total;
    int64_t rounding = h.rounding;
    int64_t shown = total - rounding;  // rounding 0: the total itself
    // The VAT of the stored sale; the VAT-free part is what remains of the
    // total shown.
    int64_t vat = total - static_cast<int64_t>(h.net_total);
    // The two parts add up to the printed total even with rounding. Total 12350, net_total 10123
    // and rounding 3 give VAT 2227, shown 12347 and net 10120, and 10120 + 2227 = 12347.
    int64_t net = shown - vat;

    int16_t type = h.myynti_tapahtuma;
    bool with_vat =
        type != tq1db::T_PAYMENT && type != tq1db::T_CASH_IN && type != tq1db::T_CASH_OUT;
    std::string line, vat_line;
    if (with_vat) {
        if (invoice_layout()) {
            line = "ialv " + money_text(net) + " + alv " + money_text(vat) + " = ";
        } else {
            // The receipt layout keeps the VAT in a line of its own, printed after the closing
            // separator; the invoice layout puts it in front of the total.
            place_at(vat_line, layout_value(DL_MAKSUTAPA_POS), "Veron osuus");
            place_at(vat_line, layout_value(DL_SUMMA_POS), money_text(vat));
        }
    }
    place_at(line, layout_value(DL_MAKSUTAPA_POS), "Yhteensä mk");
    place_at(line, layout_value(DL_SUMMA_POS), money_text(shown));
    print_line(line);

    // Leads from the total shown to the amount to pay: 12347, then the rounding 3, then 12350
    // below a separator.
    if (rounding != 0) {
        label_line("Penninpyöristys", rounding);
        print_separator('-');
        place_at(line, layout_value(DL_SUMMA_POS), money_text(total));
        print_line(line);
    }

    // The payments print from slot 2 down to slot 0, the one whose amount is compared with the
    // received cash below.
    for (int s = 2; s >= 0; --s) {
        const payment_slot& slot = h.slot[s];
        std::string code = field_text(slot.method_code, sizeof slot.method_code);
        int32_t amount = slot.amount;
        if (amount != 0 && !code.empty()) {
            std::string label;
            // Cash has a fixed label and skips both lookups, so it never adds to
            // invoice_kind_total.
            if (code == "KÄTE") {
                label = "Käteisellä";
            } else {
                label = method_label(slot.method_code, sizeof slot.method_code);
                // The sum is made in 64 bits and held to the int32_t range, so large amounts stop
                // at the limit and do not wrap round.
                if (kind_is_invoice(code.c_str()))
                    invoice_kind_total = static_cast<int32_t>(std::clamp<int64_t>(
                        static_cast<int64_t>(invoice_kind_total) + amount, INT32_MIN, INT32_MAX));
            }
            cut_at(label, 15);
            label_line(label.c_str(), amount);
        }
        check_page_break(2);
    }

    // Cash received is shown only when it tells something new: with a total and slot 0 of 4350,
    // receiving 5000 prints the row and receiving 4350 does not.
    if (h.received != h.total && h.received != h.slot[0].amount)
        label_line("Käteissuoritus", h.received);
    if (h.change_given != 0) {
        check_page_break(2);
        label_line("Takaisin", h.change_given);
    }
    print_separator('=');
    if (!vat_line.empty()) {
        print_empty_lines(1);
        print_line(vat_line);
    }
}

void print_sale_body(short occasion)
{
    // The lines have to print first, because they set the rental flag tested below.
    print_sale_lines(occasion);
    print_totals();
    bool lask = document_flags.invoice;
    if (document_flags.rental) {
        check_page_break(2);
        print_text("Palautuspäivä ..../.... ........");
        if (lask)
            print_empty_lines(1);
    }
    const defaults_block* d = print_shop().defaults;
    int mode = d != nullptr ? d->delivery_list_mode : 0;
    // A delivery_list_mode of 1 suppresses the due-date line. Without shop defaults the mode
    // counts as 0, so an invoice sale still gets it.
    if (mode != 1 && lask) {
        check_page_break(3);
        print_empty_lines(2);
        if (invoice_layout()) {
            print_text("Viimeinen maksupäivä  ..../.... ........");
        } else {
            print_text("Viimeinen maksupäivä  ");
            print_empty_lines(1);
            print_text("..../.... ........");
        }
    }
    if (document_flags.cash_on_delivery) {
        check_page_break(2);
        print_empty_lines(1);
        if (invoice_layout()) {
            print_text("Kuitataan maksetuksi postiennakkoa vastaan.");
        } else {
            print_text("Kuitataan maksetuksi postiennakkoa ");
            print_text("vastaan.");
        }
        if (lask)
            print_empty_lines(1);
    }
}

void print_void_signature()
{
    print_empty_lines(2);
    print_text("Syy:  ______________________________________________");
    print_empty_lines(2);
    print_text("Asiakkaan allekirjoitus:  __________________________");
}

void print_body(short occasion)
{
    switch (sale_header_buffer.myynti_tapahtuma) {
    case tq1db::T_SALE:
    case tq1db::T_VOIDED: print_sale_body(occasion); break;
    case tq1db::T_VOID_COPY:
        // The complete sale body, totals included, comes before the reason and signature lines.
        print_sale_body(occasion);
        print_void_signature();
        break;
    case tq1db::T_PAYMENT: print_payment_body(); break;
    case tq1db::T_CASH_IN:
    case tq1db::T_CASH_OUT: print_cash_voucher_body(); break;
    default: print_unknown_body(); break;
    }
}
