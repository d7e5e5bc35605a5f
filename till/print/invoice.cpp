// The invoice layout's own pieces: shop and customer blocks, the reference
// number and the giro form.
#include "common/strings.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "till/print/doc_page.h"
#include "till/print/print_state.h"
#include "till/print/receipt.h"
#include "databases/tq1db.h"

void print_shop_block()
{
    if (!invoice_layout() || layout_value(DL_PSIIRTO_ESIP) != 0)
        return;
    pad_to_row(layout_value(DL_LOGO_RIVI));
    const shop_text_block* shop = print_shop().shop;
    // Zero-filled, so a missing shop block still gives four lines and the rows below do not shift.
    static const shop_text_block empty{};
    const shop_text_block& s = shop != nullptr ? *shop : empty;
    print_text(field_text(s.shop_name, sizeof s.shop_name));
    print_text(field_text(s.shop_line_2a, sizeof s.shop_line_2a));
    print_text(field_text(s.shop_line_3, sizeof s.shop_line_3));
    print_text(field_text(s.shop_line_2b, sizeof s.shop_line_2b));
}

void print_customer_block()
{
    // A row beyond the page length would pad past the end of the page, so the block is dropped;
    // page length 0 with a row of 55 falls under this too.
    if (!invoice_layout() || layout_value(DL_SIVUN_PITUUS) < layout_value(DL_ASIAKAS_RIVI) ||
        layout_value(DL_PSIIRTO_ESIP) != 0)
        return;
    pad_to_row(layout_value(DL_ASIAKAS_RIVI));
    print_text("Asiakas   ...............................\n");
    print_text("Osoite    ...............................\n");
    print_text("Postios.  ...............................\n");
    print_text("Puhelin   työ ..........  koti ..........\n");
    print_text("Ostajan tunnistus  ......................\n");
    print_empty_lines(2);
    print_text(".........................................");
    print_text("Vastaanottajan kuittaus\n");
}

namespace {

// Where LOGO-RIVI and ASIAKAS-RIVI put the blocks: above the lines (true)
// or below them.
void print_blocks(bool above)
{
    int first_line = layout_value(DL_TUOTE_RIVI);
    // A row of 0, or one equal to TUOTE-RIVI, prints the block neither above nor below. With the
    // invoice defaults, rows 50 and 55 against line row 4, both blocks come below.
    auto here = [&](int row) { return row > 0 && (above ? row < first_line : row > first_line); };
    // The shop block goes first. Padding moves down the page and not back, so a customer row
    // smaller than LOGO-RIVI is not met; that block then follows the shop block directly.
    if (here(layout_value(DL_LOGO_RIVI)))
        print_shop_block();
    if (here(layout_value(DL_ASIAKAS_RIVI)))
        print_customer_block();
}

}  // namespace

void print_blocks_above_lines()
{
    print_blocks(true);
}

void print_blocks_below_lines()
{
    print_blocks(false);
}

void print_alignment_page()
{
    int heading = layout_value(DL_PVM_RIVI);
    print_blocks_above_lines();
    // The name takes one line: with heading 6 it is printed after 4 lines and "Myyjä:" after 6,
    // unless the blocks above have already passed those rows.
    pad_to_row(heading - 2);
    const shop_text_block* shop = print_shop().shop;
    print_text(shop != nullptr ? field_text(shop->shop_name, sizeof shop->shop_name) : "");
    pad_to_row(heading);
    print_text("Myyjä:");
    print_blocks_below_lines();
    end_page();
}

void print_reference_number()
{
    if (!invoice_layout() || reference_text[0] == '\0')
        return;
    int row = layout_value(DL_VIITE_RIVI);
    // With page length 0 the second test holds for a positive row, so no reference is printed.
    if (row <= 0 || row >= layout_value(DL_SIVUN_PITUUS))
        return;
    pad_to_row(row);
    print_text(reference_text);
}

// Positions on the form come from the number of lines printed one after another. Nothing here pads
// to a row, so the form begins wherever page_line stands at the call.
void print_giro_form()
{
    const myy& h = sale_header_buffer;
    const shop_text_block* shop = print_shop().shop;
    static const shop_text_block empty{};
    const shop_text_block& s = shop != nullptr ? *shop : empty;
    int margin = layout_value(DL_PSIIRTO_VAS_M);
    int width = layout_value(DL_OIKEA_MARGIN);
    bool preprinted = layout_value(DL_PSIIRTO_ESIP) != 0;
    bool payee_printed = layout_value(DL_MAKSUN_SAAJA) != 0;

    print_text("Z");
    if (preprinted && payee_printed) {
        print_empty_lines(5);
    } else {
        for (const auto& account : s.bank_account)
            print_line_at(margin, field_text(account, sizeof account), width);
    }
    if (!payee_printed) {
        print_line_at(margin, field_text(s.shop_name, sizeof s.shop_name), width);
        print_line_at(margin, field_text(s.shop_line_3, sizeof s.shop_line_3), width);
    } else {
        // Two empty lines stand in for shop_name and shop_line_3, so the rows below keep their
        // place.
        print_empty_lines(2);
    }
    print_empty_lines(1);
    std::string line;
    place_at(line, 60, std::to_string(h.myynti_nro));
    // print_line empties the line, so the next place_at counts from column 0 again.
    print_line(line);
    place_at(line, 60, date_text(h.cash_day));
    print_line(line);
    print_empty_lines(6);
    std::string amount = money_text(invoice_kind_total);
    place_at(line, 43, amount);
    // place_at does not cut, so the second amount starts at 60 as long as the first has at most 17
    // characters.
    place_at(line, 60, amount);
    print_line(line);
    print_empty_lines(4);
    // Without a reference of its own the place stays blank.
    if (reference_text[0] != '\0')
        place_at(line, 20, reference_text);
    print_line(line);
}

void giro_not_in_use()
{
    kit::error_show("Postisiirtolomake ei ole käytössä!", true, true);
}
