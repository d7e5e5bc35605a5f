// "OTTO": cash taken out of the till or put back into it, with the form
// tq12_fm.
#pragma once
#include <cstdint>

#include "kit/layout.h"

namespace kit {
struct Form;
struct Field;
}  // namespace kit

#pragma pack(push, 2)

struct cash_form_data {
    char seller_code[2];
    char seller_name[31];
    char cashier_code[2];
    char cashier_name[31];
    int16_t direction;  // otto_pano: 0 taken out, 1 put in
    int32_t amount;     // yhteensa_mk, penni; negative when taken out
    char day_date[12];  // pvm: the open day, DD.MM.YYYY
    int32_t voucher;    // tosite
};

#pragma pack(pop)

static_assert(sizeof(cash_form_data) == 88);

TQ_LAYOUT(cash_form_data, TQ_TEXT(seller_code), TQ_TEXT(seller_name), TQ_TEXT(cashier_code),
          TQ_TEXT(cashier_name), TQ_SHORT(direction), TQ_LONG(amount), TQ_TEXT(day_date),
          TQ_LONG(voucher));

// The buffer of the cash form while OTTO runs.
extern cash_form_data cash_form;

// Loads tq12_fm over data. 1 loaded, 0 not (after the message).
int init_tq12_fm(kit::Form** form, cash_form_data* data);
// Defaults: seller and cashier, the open day and the voucher proposal (the
// program ends without an open day), direction 0. Result 1.
int clear_cash_form(cash_form_data* data);
// Builds the header (type 5 below 0, else 4; slot 1 "KÄTE") and stores it
// joined to the open day; *address is its address, 0 when not stored.
// Result 0.
int save_cash_transfer(const cash_form_data* data, int32_t* address);

int VAL_ottopano_mk(char* text, kit::Field* field, kit::Form* form);
int VAL_tq12_fm(char* text, kit::Field* field, kit::Form* form);
