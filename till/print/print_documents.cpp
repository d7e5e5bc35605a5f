/*
 * Takes a document from the choice of layout to the closed output. tulosta_tosite clears the
 * document state, lets kirj_tosite set the payment flags and the copy count, loads a layout, opens
 * the stream and then runs print_pass once per copy. print_documents wraps it, adding a delivery
 * list when the printed lines asked for one and ending with the init string. A sale given by
 * address is read twice: print_working_copy serves the layout choice, sale_header_buffer the
 * printing itself.
 */
#include "till/print/print_documents.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/dbfunc.h"
#include "common/panels.h"
#include "engine/db.h"
#include "kit/window.h"
#include "till/print/doc_page.h"
#include "till/print/notices.h"
#include "till/print/print_state.h"
#include "till/print/receipt.h"
#include "databases/tq1db_access.h"

myy print_working_copy;

namespace {

// Only a posting's documents tell that the posting stands.
void not_ready_message(short occasion)
{
    if (occasion != OCC_ARCHIVE && occasion != OCC_ALIGNMENT)
        kit::message_show("Kauppa on silti kirjattu, ota tarvittaessa uusi kuitti. Paina [enter] ",
                          true);
}

// The header at address into buffer, its lines made the members of MYY_TUO.
bool read_sale(int32_t address, myy* buffer)
{
    engine::DbAddr dba = address;
    if (engine::crset(&dba, tq1db::DB_KASSA) != engine::DONE) {
        dd_check(0, "kirj_tosite/crset(myy)");
        return false;
    }
    // The record goes into a local first, so buffer keeps its old contents when the read fails.
    myy read{};
    int32_t got = 0;
    if (dd_recread_kassa1db(tq1db::MYY, &read, &got, tq1db::DB_KASSA) != engine::DONE)
        return false;
    std::memcpy(static_cast<void*>(buffer), &read, sizeof read);
    // print_sale_lines walks MYY_TUO from the owner set here, so this has to follow the read of
    // the header whose lines are to print.
    dd_setor_kassa1db(tq1db::MYY, tq1db::DB_KASSA);
    return true;
}

void print_reference()
{
    // For other layouts and types reference_text stays empty, as clear_document_state left it.
    if (layout_value(DL_PSIIRTO_MUOTO) == 0 || sale_header_buffer.myynti_tapahtuma != tq1db::T_SALE)
        return;
    const defaults_block* d = print_shop().defaults;
    // Two zeroed bytes keep the one copied character terminated; without shop defaults the text is
    // empty.
    char default_char[2] = {};
    if (d != nullptr)
        default_char[0] = d->default_char[0];
    build_reference_text(sale_header_buffer.myynti_nro, default_char, sale_header_buffer.cash_day,
                         reference_text);
    print_reference_number();
}

// One pass of the document in the occasion's order of pieces.
void print_pass(short occasion)
{
    short type = sale_header_buffer.myynti_tapahtuma;
    int first_line = layout_value(DL_TUOTE_RIVI);

    if (occasion == OCC_ALIGNMENT) {
        print_alignment_page();
        return;
    }
    if (occasion == OCC_ARCHIVE) {
        kirj_tunnistenauha(occasion);
        pad_to_row(first_line);
        print_body(occasion);
        end_page();
        return;
    }
    if (occasion != OCC_DELIVERY)
        open_cash_drawer();
    print_blocks_above_lines();
    kirj_tunnistenauha(occasion);
    pad_to_row(first_line);

    if (occasion == OCC_DELIVERY) {
        print_delivery_list();
        print_blocks_below_lines();
        end_page();
        return;
    }

    print_body(occasion);
    print_advert(type);
    if (invoice_layout()) {
        print_reference();
        // print_totals sums invoice_kind_total while the body prints, so this test must come after
        // print_body. A sale without a "LASK" payment row leaves it 0 and gets no giro part.
        if (invoice_kind_total > 0) {
            pad_to_row(layout_value(DL_KUITTI_RIVI));
            if (layout_value(DL_PSIIRTO_MUOTO) == 1)
                print_giro_form();
            else
                giro_not_in_use();
        }
    }
    end_page();
}

}  // namespace

// The flags are only switched on here, never off, so the caller has to clear the document state
// first.
short kirj_tosite(int32_t sale_address, short form, short* copies)
{
    *copies = 0;
    if (sale_address != 0) {
        if (!read_sale(sale_address, &print_working_copy))
            return 0;
    } else {
        std::memcpy(static_cast<void*>(&print_working_copy), &sale_header_buffer,
                    sizeof print_working_copy);
    }
    const myy& w = print_working_copy;
    for (const payment_slot& slot : w.slot) {
        std::string code = field_text(slot.method_code, sizeof slot.method_code);
        int32_t amount = slot.amount;
        // A slot without a code or with amount 0 is unused and affects neither flags nor copies.
        if (code.empty() || amount == 0)
            continue;
        payment_method_rec rec{};
        if (dd_find_payment_method(code.c_str(), &rec) == engine::DONE) {
            *copies = std::max<short>(*copies, rec.copies);
            std::string kind = field_text(rec.method_kind, sizeof rec.method_kind);
            if (kind == "LASK")
                document_flags.invoice = true;
            if (kind == "LUOT")
                document_flags.credit = true;
        }
        // "PANK" and "PENN" are recognised by the slot's own code, so they count even when the
        // method lookup fails; the two kinds above need the record.
        if (code == "PANK")
            document_flags.bank_card = true;
        if (code == "PENN" && amount > 0)
            document_flags.cash_on_delivery = true;
    }
    // A sale paid with one "PANK" slot starts as 1 and becomes 2, but a form argument of 1 turns
    // it back to 1. Other form values, such as 0, leave the choice made from the payments.
    short provisional = LAYOUT_RECEIPT;
    if (document_flags.invoice || document_flags.credit || document_flags.bank_card ||
        w.myynti_tapahtuma == tq1db::T_CASH_OUT)
        provisional = LAYOUT_INVOICE;
    if (form == LAYOUT_RECEIPT || form == LAYOUT_INVOICE)
        provisional = form;
    return read_form_choice(provisional);
}

int tulosta_tosite(short occasion, int32_t sale_address, short form)
{
    // Every document starts from nothing: no flag, giro amount or reference
    // of an earlier one may show on it.
    clear_document_state();
    short copies = 0;

    if (occasion == OCC_INIT) {
        send_receipt_init();
        return 1;
    }
    // Archive vouchers and the alignment page are on the invoice forms.
    short kind = LAYOUT_INVOICE;
    // These two skip kirj_tosite, so their payment flags stay clear and copies stays 0; an archive
    // voucher therefore shows no due-date or cash-on-delivery lines.
    if (occasion != OCC_ARCHIVE && occasion != OCC_ALIGNMENT) {
        kind = kirj_tosite(sale_address, form, &copies);
        if (kind == 0) {
            not_ready_message(occasion);
            return 0;
        }
        // Void copies, reprints and delivery lists come out once whatever the methods ask for. The
        // type is taken from the working copy because sale_header_buffer has not been read for
        // this sale yet.
        if (print_working_copy.myynti_tapahtuma == tq1db::T_VOID_COPY || occasion == OCC_REPRINT ||
            occasion == OCC_DELIVERY)
            copies = 0;
    }
    if (kind == LAYOUT_INVOICE)
        load_invoice_layout();
    else
        load_receipt_layout();

    if (open_document_stream() != DOC_OPEN) {
        not_ready_message(occasion);
        return 0;
    }
    // With address 0 the header already in sale_header_buffer is printed. On failure the stream is
    // open by now and must be closed before leaving.
    if (sale_address != 0 && !read_sale(sale_address, &sale_header_buffer)) {
        close_document_stream();
        not_ready_message(occasion);
        return 0;
    }
    // Has to follow the layout load, since it changes the loaded value in place: a page length of
    // 72 becomes 24.
    if (occasion == OCC_ARCHIVE)
        doc_settings.document_layout[DL_SIVUN_PITUUS] /= 3;  // three vouchers to a page

    short pass_occasion = occasion;
    // Pass 0 is the document itself and keeps its occasion, so copies = 2 gives three passes, the
    // last two as OCC_COPY.
    for (int pass = 0; pass <= copies; ++pass) {
        if (pass > 0) {
            pass_occasion = OCC_COPY;
            // The payment flags stay; the rest is the copy's own.
            invoice_kind_total = 0;
            reference_text[0] = '\0';
        }
        // print_advert works out the room left from page_line, so a copy must not begin with the
        // count of the pass before it.
        doc_settings.page_line = 0;
        print_pass(pass_occasion);
    }

    // A document that did not reach the printer or file is not printed.
    if (close_document_stream() != 0) {
        not_ready_message(occasion);
        return 0;
    }
    // The viewer opens the finished file, so it waits for the close; printer_name holds the file's
    // name in this case.
    if (!document_to_device())
        nayta_tdsto(doc_settings.printer_name);
    return 1;
}

int print_documents(short occasion, int32_t sale_address, short form)
{
    // The caller gets the result of this first document alone.
    int r = tulosta_tosite(occasion, sale_address, form);
    // Must be tested before the next tulosta_tosite call, which clears the flag. The delivery list
    // sets it again while its lines print, but it is not tested a second time.
    if (document_flags.delivery) {
        short mode = read_delivery_list_switch();
        bool yes = mode == DELIVERY_AUTO ||
                   (mode == DELIVERY_ASK && kysy_KEP('k', "/K=Tulosta lomake, E=Keskeytä") == 'k');
        if (yes)
            tulosta_tosite(OCC_DELIVERY, sale_address, LAYOUT_INVOICE);
    }
    tulosta_tosite(OCC_INIT, 0, 0);
    return r;
}
