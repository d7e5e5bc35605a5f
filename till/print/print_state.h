// What one till document is printed from: the shop's texts and lists, the
// flags the payment methods and the lines set, the giro amount and the
// reference number. The sale header printed is sale_header_buffer
// (till/tq1db.h); its lines are the members of MYY_TUO.
#pragma once
#include <cstdint>

#include "databases/shopparams.h"
#include "till/print/bank_reference.h"

namespace kit {
struct MemFile;
}

// The shop data the documents show; the till's start-up hands them over.
// A missing part prints as empty texts and as codes without their names.
struct print_shop_data {
    const shop_text_block* shop = nullptr;
    const defaults_block* defaults = nullptr;
    kit::MemFile* sellers = nullptr;  // "*MYYJAT": "code  name" rows
    kit::MemFile* methods = nullptr;  // "*MAKSUTAVAT": "code  name" rows
};
void set_print_shop_data(const print_shop_data& data);
const print_shop_data& print_shop();

// Set before a document from the payment methods (the first four) and while
// its lines print (the last two); all cleared when a document begins.
struct document_flag_set {
    bool invoice = false;           // a slot whose method kind is "LASK"
    bool credit = false;            // a slot whose method kind is "LUOT"
    bool bank_card = false;         // a slot "PANK"
    bool cash_on_delivery = false;  // a slot "PENN" with a positive amount
    bool delivery = false;          // a line of class "KULJ"
    bool rental = false;            // a line of class "VUOK"
};
extern document_flag_set document_flags;

// Printed payment rows of methods of kind "LASK" (the giro amount).
extern int32_t invoice_kind_total;
// The grouped reference number of the document; empty when none was built.
extern char reference_text[REFERENCE_LEN + 1];

// Clears the flags, the giro amount and the reference number.
void clear_document_state();
