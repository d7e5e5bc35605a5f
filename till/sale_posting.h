// The posting of a sale: the sales form's data turned into one header, a
// line per filled row with its margin and VAT, the products' stock counts
// lowered and the header's margin and net figures, all inside the caller's
// transaction ("tall_myynti", or the void's "tall_korjaus").
#pragma once
#include <cstdint>

#include "databases/tq1db.h"

struct sale_form_data;

// Posts sale_form under operation_mode into sale_header_buffer and copies
// the header into *header. 1 when the header was stored (current_sale_address
// is then its address), 0 when it was not (no line stored, nothing changed).
int16_t post_sale(myy* header);

// Fills the header from the form: number, type, day, time, seller, cashier,
// the slots of rows with an amount, total, rounding, received, change and
// the VAT rate the lines are posted at.
int build_sale_header(myy* header, const sale_form_data* data);
// Audit line, "tosnro.log", then the header's record joined to the open day
// and made owner of its lines. The engine's status.
int16_t lisaa_myyrec();
// Audit line, then the line's record joined to its header, the day and,
// with an eri_day, the day's trade-in set. The engine's status.
int16_t lisaa_tuo();
// Audit line, then the stored header rewritten. Result 0.
int paiv_myy();
// The product's stock count lowered by the line's quantity: the product at
// product_dba, or by the line's product code when that is 0. Unchecked and
// silent; the engine's status.
int16_t decrement_stock(int32_t product_dba, const tuo* line);
void clear_sale_header();
