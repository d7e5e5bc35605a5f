// The delivery list: the lines without prices, the delivery questions and
// the payment methods, for the driver and the receiver.
#include "till/print/doc_page.h"
#include "till/print/print_state.h"
#include "till/print/receipt.h"
#include "databases/tq1db.h"

// The title, the questions and the padding row differ, but both list forms end with the same
// payment line.
void print_delivery_list()
{
    const myy& h = sale_header_buffer;
    const defaults_block* d = print_shop().defaults;
    // Missing defaults count as the ordinary list, so the null pointer is not read through.
    bool despatch = d != nullptr && d->delivery_list_mode == 1;
    int margin = layout_value(DL_VASEN_MARGIN);
    int width = layout_value(DL_OIKEA_MARGIN);

    print_line_at(margin + 10, despatch ? "LÄHETYSLISTA" : "TOIMITUSLISTA", width);
    print_empty_lines(1);
    print_sale_lines(OCC_DELIVERY);
    print_empty_lines(1);
    check_page_break(3);

    if (despatch) {
        print_text("Toimitustapa");
    } else {
        if (invoice_layout()) {
            // The newline inside the text adds to the one print_text writes, giving an empty line
            // below and two counted in page_line.
            print_text("Toimitusaika ........... ... / ....klo ....... - .......\n");
        } else {
            print_text("Toimitusaika ........... ... / ....");
            print_empty_lines(1);
            print_text("klo ....... - .......\n");
        }
        print_text("Vast.ottajalla apumies ON / EI \n");
        print_text("Ajo-ohje: \n");
    }
    // Padding adds nothing when the page is already past this row; the methods then follow
    // straight on.
    pad_to_row(layout_value(DL_KUITTI_RIVI) + 2);

    std::string methods;
    for (int s = 0; s < 3; ++s) {
        const payment_slot& slot = h.slot[s];
        // A slot with amount 0 still adds two blanks and the separator, so three places are kept
        // on the line.
        methods += slot.amount != 0 ? field_text(slot.method_code, sizeof slot.method_code) : "  ";
        methods += ' ';
    }
    methods += '\n';
    print_line_at(margin + 20, methods, width);
}
