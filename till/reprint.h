// The reprint menu "UUSIKUITTI": the form tmenu_fm over tmenu_data and its
// handlers, bound through the till's name table.
#pragma once
#include <cstdint>

#include "kit/layout.h"

namespace kit {
struct Form;
struct Field;
}  // namespace kit

#pragma pack(push, 2)
struct tmenu_data {
    int32_t kuitti_nro;  // receipt (voucher) number to reprint
    char myynti_tapahtum[9];
    char filler;
    int32_t yhteensa_mk;  // the transaction's total, penni
};
#pragma pack(pop)
static_assert(sizeof(tmenu_data) == 18);

TQ_LAYOUT(tmenu_data, TQ_LONG(kuitti_nro), TQ_TEXT(myynti_tapahtum), TQ_LONG(yhteensa_mk));

// The 8-character name of a transaction type into text (9 bytes): 1, or
// "????????" and 0 for a type without a name.
int transaction_type_name(int type, char* text);

// The reprint form; writes nothing to the databases. Result 1.
int bc00_tmenu();

int VAL_kuitti_nro(char* text, kit::Field* field, kit::Form* form);
int EF_kuitti_nro(kit::Form* form);

// Buttons.
int tm_kuitti(kit::Form* form);
int tm_lasku(kit::Form* form);
int tm_postienn(kit::Form* form);
int tm_pakettik(kit::Form* form);
int tm_ok(kit::Form* form);
int tm_lahlista(kit::Form* form);
int tm_tarra(kit::Form* form);
int tm_tulli_ilm(kit::Form* form);
int tm_tulli_lis(kit::Form* form);
