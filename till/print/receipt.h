// The pieces of one till document, printed into the open document stream
// from sale_header_buffer and the members of MYY_TUO, in the layout loaded
// in doc_settings. The print occasions (till/print_documents.h) call them in
// their order.
#pragma once
#include <cstddef>
#include <string>

#include "common/strings.h"

// Print occasions.
constexpr short OCC_FIRST = 0;  // first document after a posting
constexpr short OCC_REPRINT = 1;
constexpr short OCC_COPY = 2;       // further copy
constexpr short OCC_DELIVERY = 7;   // delivery list
constexpr short OCC_INIT = 8;       // the receipt printer's init string only
constexpr short OCC_ALIGNMENT = 9;  // alignment page of pre-printed invoice forms
constexpr short OCC_ARCHIVE = 10;   // archive voucher

// Invoice layout only: the shop's four lines at LOGO-RIVI (not on
// pre-printed paper), the 15-line customer block at ASIAKAS-RIVI.
void print_shop_block();
void print_customer_block();
// Those of the two blocks whose row lies above TUOTE-RIVI, or below it.
void print_blocks_above_lines();
void print_blocks_below_lines();

// The identification heading: shop lines and title, "Kaksoiskuitti" on a
// reprint or copy, then the seller, date, time and voucher line at PVM-RIVI.
void kirj_tunnistenauha(short occasion);

// The lines of MYY_TUO (setting the delivery and rental flags); on the
// delivery list without prices.
void print_sale_lines(short occasion);
// VAT, total, rounding, payment rows, cash received and change.
void print_totals();
// Types 1, 10 and 11: lines, totals and the return, due-date and
// cash-on-delivery lines the flags ask for.
void print_sale_body(short occasion);
// Type 10, after the sale body.
void print_void_signature();
// Type 2.
void print_payment_body();
// Types 4 and 5.
void print_cash_voucher_body();
// Any other type: a note in the error window; nothing is printed.
void print_unknown_body();
// The body by the header's type.
void print_body(short occasion);

// Types 1 and 2, when they fit on the page.
void print_advert(short type);
// Invoice layout: reference_text at VIITE-RIVI, when one was built.
void print_reference_number();
// The 23-line giro form (PSIIRTO-MUOTO 1).
void print_giro_form();
// Any other PSIIRTO-MUOTO: a beep and a note, nothing printed.
void giro_not_in_use();

// The delivery list body.
void print_delivery_list();

// The alignment page of pre-printed invoice forms: the blocks above
// TUOTE-RIVI, the shop's name two rows above PVM-RIVI, "Myyjä:" at PVM-RIVI,
// the blocks below TUOTE-RIVI.
void print_alignment_page();

// Helpers of the pieces.
std::string seller_text(const char* code, size_t width);
std::string method_label(const char* code, size_t width);
