// What every posting of the till shares: its named transaction, all or
// nothing, and the messages of the posting actions.
#pragma once
#include <cstdint>
#include <functional>

// Runs post, then records voucher in the open day, inside the transaction
// name. post tells whether its header was stored. A header not stored, or a
// checked write answered "Ei" at the status question, rolls the whole
// transaction back; the day buffer and current_sale_address are then as they
// were. true when committed; a commit whose later sync failed is told as
// stored with the disk's error and counts as committed; a commit that may be
// stored or not ends the till with the voucher named (dd_tx_end).
bool run_posting(const char* name, int32_t voucher, const std::function<bool()>& post);

// "<what> <voucher> ei kirjattu, tietoja ei tallennettu." in the error
// window until a key ("Myyntiä", "Suoritusta", ...).
void tell_not_stored(const char* what, int32_t voucher);

// A form-loading failure of function: format takes the module id, the
// function's name and the kit's error word; shown until a key.
void tell_form_error(const char* format, const char* function);
