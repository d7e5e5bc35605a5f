// Handlers of the sale rows' region and of the payment rows, received and
// change. The payment handlers work on the form being processed: its payment
// rows (GetMtapaSRPTR) and its items yhteensa_mk, saatu_mk and takaisin_mk,
// so the payment form binds them as the sales form does.
#pragma once
#include <cstdint>

namespace kit {
struct Form;
struct Field;
}  // namespace kit
struct payment_row;

int BF_myynti_sr(kit::Form* form);
int EF_myynti_sr(kit::Form* form);

int BS_mtapa_sr(kit::Form* form);
int ES_mtapa_sr(kit::Form* form);
int ER_mtapa_sr(kit::Form* form);
int BF_mtapa(kit::Form* form);
int EF_mtapa(kit::Form* form);
int BF_mtapamk(kit::Form* form);
int VAL_mtapamk(char* text, kit::Field* field, kit::Form* form);
int EF_mtapamk(kit::Form* form);
int BF_saatumk(kit::Form* form);
int VAL_saatumk(char* text, kit::Field* field, kit::Form* form);
int EF_saatumk(kit::Form* form);

// Change = payment rows 2 and 3 + received - total, 0 when below 0, shown
// in takaisin_mk. Result 1.
int compute_change(kit::Form* form);
// 1 when the payment rows cover the total (a total of 0 always is; more is
// allowed), else the shortage is told and waited for: 0.
int check_payments_complete(kit::Form* form);
// 1 when every payment row with an amount has a method and is not under
// the method's minimum, else told: 0.
int check_payment_rows(kit::Form* form);
// 1 when received is at least payment row 1, else told (no wait): 0.
int check_received(kit::Form* form);
// At acceptance: the payment rows, their coverage and received checked
// again (a refusal: 0, the cursor sent to the fault), then the change.
int check_payments_accepted(kit::Form* form);

// The limits of the method: -1 under its minimum, 1 over its identification
// limit, 2 over its authorisation limit (later tests win), 0 none; *limit
// the limit passed. Amounts of 0 or less and unknown methods: 0.
int check_payment_limits(const char* method, int32_t amount, int32_t* limit);
// After acceptance: the identification or card-authorisation reminder for
// payment rows 2 and 3 (row 1 is cash). count is not used. Result 1.
int remind_buyer_checks(const payment_row* first, int count);
