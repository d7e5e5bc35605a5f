// "SUORITUS": a payment on account against an earlier invoice sale, with
// the form tq11_fm.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kit/layout.h"
#include "till/sales_form.h"

namespace kit {
struct Form;
struct Field;
}  // namespace kit

#pragma pack(push, 2)

struct payment_form_data {
    char seller_code[2];
    char seller_name[31];
    char cashier_code[2];
    char cashier_name[31];
    int32_t target_voucher;  // kuitti_nro_viit: the sale paid, 0 none
    char sale_date[12];      // myynti_pvm_viit: its cash day, DD.MM.YYYY
    int32_t amount;          // yhteensa_mk, penni
    int32_t received;        // saatu_mk
    int32_t change;          // takaisin_mk
    char payment_date[12];   // suorit_pvm: the payment's cash day
    int32_t voucher;         // tosite: this payment's number
};

// The form's buffer: its data, then the block of its payment rows.
struct tq11_buffer {
    payment_form_data data;
    payment_row payments[PAYMENT_ROWS];
};

#pragma pack(pop)

static_assert(sizeof(payment_form_data) == 110);
static_assert(offsetof(tq11_buffer, payments) == 110);

TQ_LAYOUT(payment_form_data, TQ_TEXT(seller_code), TQ_TEXT(seller_name), TQ_TEXT(cashier_code),
          TQ_TEXT(cashier_name), TQ_LONG(target_voucher), TQ_TEXT(sale_date), TQ_LONG(amount),
          TQ_LONG(received), TQ_LONG(change), TQ_TEXT(payment_date), TQ_LONG(voucher));

// The buffer of the payment form while SUORITUS runs.
extern tq11_buffer payment_form;

// Loads tq11_fm over data and rows. 1 loaded, 0 not (after the message).
int init_tq11_fm(kit::Form** form, payment_form_data* data, payment_row* rows);
// Defaults: seller and cashier, the payment rows, a sale date of only the
// year, the open day as the payment date and the voucher proposal (the
// program ends without an open day). Result 1.
int clear_payment_form(kit::Form* form, payment_form_data* data, payment_row* rows);
// Builds the type-2 header and stores it joined to the open day; *address
// is its address, 0 when it was not stored. Result 0.
int save_payment(int32_t* address, const payment_form_data* data, const payment_row* rows);

int VAL_suorit_nro(char* text, kit::Field* field, kit::Form* form);
int EF_suorit_nro(kit::Form* form);
int VAL_suorit_pvm(char* text, kit::Field* field, kit::Form* form);
int VAL_tq11_fm(char* text, kit::Field* field, kit::Form* form);
