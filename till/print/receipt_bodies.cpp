// The bodies of payments on account and cash vouchers, the note for an
// unknown type, and the advertisement lines.
#include <cstdio>

#include "kit/window.h"
#include "till/print/doc_page.h"
#include "till/print/print_state.h"
#include "till/print/receipt.h"
#include "databases/tq1db.h"

namespace {

const char blank_field[] = "__________";

}  // namespace

void print_payment_body()
{
    const myy& h = sale_header_buffer;
    print_empty_lines(1);
    std::string line = "Suoritus laskusta numero: ";
    if (!invoice_layout())
        print_line(line);
    if (h.paid_voucher != 0) {
        char number[24];
        // The number is padded with blanks to at least six characters: 123 becomes "   123", and
        // longer numbers are not cut.
        std::snprintf(number, sizeof number, "% 6ld", static_cast<long>(h.paid_voucher));
        line += number;
    } else {
        // An unknown voucher number leaves ten underscores to be filled in by hand.
        line += blank_field;
    }
    if (h.paid_sale_date != 0) {
        bring_to(line, layout_value(DL_MAKSUTAPA_POS));
        line += date_text(h.paid_sale_date);
    }
    bring_to(line, layout_value(DL_SUMMA_POS));
    line += money_text(h.total);
    print_line(line);

    // For this type print_totals leaves out the VAT and prints the total and the payment rows.
    print_totals();
    print_empty_lines(1);
    // Counterpart of the date test above: a date of 0 was left off the first line, so a line to
    // write it on follows the totals.
    if (h.paid_sale_date == 0) {
        line = std::string("Kaupantekopäivä:  ") + blank_field;
        print_line(line);
        print_empty_lines(1);
    }
    line = "Kuitataan suoritetuksi kassaan: ";
    if (!invoice_layout()) {
        print_line(line);
        print_empty_lines(1);
    }
    line += date_text(h.cash_day) + "   " + blank_field + blank_field + blank_field;
    print_line(line);
}

void print_cash_voucher_body()
{
    const myy& h = sale_header_buffer;
    print_empty_lines(1);
    print_text(h.myynti_tapahtuma == tq1db::T_CASH_OUT
                   ? "Kassasta otto, käyttötarkoitus:"
                   : "Kassaan palautus, alkuperäinen tarkoitus:");
    print_empty_lines(1);
    std::string line(53, '_');
    // Shortens the 53-character writing rule on the receipt layout so that it ends where the
    // amount begins.
    if (!invoice_layout())
        cut_at(line, layout_value(DL_SUMMA_POS));
    place_at(line, layout_value(DL_SUMMA_POS), money_text(h.total));
    print_line(line);
    print_separator('=');
    print_empty_lines(1);
    print_text("Allekirjoitus: ____________________");
}

void print_unknown_body()
{
    char text[160];
    std::snprintf(text, sizeof text, "%s%s kuitti=%ld tuntematon myy.myynti_tapahtuma=%d ...",
                  "TQ014: ", "tulosta_tosite", static_cast<long>(sale_header_buffer.myynti_nro),
                  static_cast<int>(sale_header_buffer.myynti_tapahtuma));
    // The note does not stop the document: print_pass goes on and still ends the page.
    kit::error_show(text);
}

void print_advert(short type)
{
    if (type != tq1db::T_SALE && type != tq1db::T_PAYMENT)
        return;
    int count = doc_settings.advert_count;
    if (count <= 0)
        return;
    // Page length 0 skips the room test. Otherwise, with 4 advert lines and a last line row of 60,
    // the limit is 60 - 4 - 3 = 53, so the advert prints only while page_line is 52 or less.
    if (layout_value(DL_SIVUN_PITUUS) != 0 &&
        layout_value(DL_TUOTE_VIIMRIV) - count - 3 <= doc_settings.page_line)
        return;
    print_empty_lines(2);
    // Stops at ADVERT_LINES however large advert_count is.
    for (int i = 0; i < count && i < ADVERT_LINES; ++i) {
        check_page_break(2);
        print_text(doc_settings.advert_lines[i]);
    }
}
