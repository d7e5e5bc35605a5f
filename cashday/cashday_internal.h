// State shared by the parts of the cash-day module.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/dbfunc.h"
#include "engine/db.h"
#include "kit/dlb.h"
#include "cashday/cashday.h"
#include "databases/tq1db.h"

namespace cashday {

extern const cashday_host* host;
// "tq80.cho" while the till's dialog runner has it loaded, else nullptr.
extern kit::MemFile* dialog_choices;
// The form data of the dialog that runs.
extern cashday_form_data form_data;

kit::MemFile* sellers();
kit::MemFile* choices();
bool override_allowed();
int32_t default_float();

// Loads `name` from "tq8.dlb" over data with a table of the given handler
// names (taken from cashday_names and the host), attaches the seller list to
// myyja_koodi. init_name goes into the messages. 1 loaded, 0 not.
int load_cashday_form(kit::Form** form, const char* name, const char* init_name,
                      cashday_form_data* data, kit::MemFile* sellers,
                      const char* const* handler_names, int handler_count);

// Handler names that the form `form` of the library gives and the table
// does not bind (with the kind their slot needs), as "file:line: NAME (...)".
std::vector<std::string> unbound_in_form(const kit::Library* lib, const char* form,
                                         const kit::NameEntry* table);

// 0 when a day is open (it is then the current record), else the status.
int16_t find_open_day_record();

// "DD.MM.YYYY" of a date (the kit's empty date for 0 or less).
void date_text(char* out, int32_t date);
// The machine time HHMM (09:05 is 905).
int32_t time_hhmm();
// At most 3 characters of a code into a char[4] of the day record.
void copy_code(char (&target)[4], const char* source);

// Tells the user in the error window that nothing was stored; waits for a key.
void tell_not_stored(const char* text);

// Runs change() on day_buffer inside the transaction tx, or inside the
// caller's, whose end then decides. Without a transaction a failure half-way
// could leave the day in neither set, so nothing is done then. When nothing
// was stored day_buffer gets back what it held and `refusal` is told; a
// commit that may be stored or not ends the program naming `what`
// (dd_commit_unknown). 1 stored, 0 not.
template <class Change>
int store_day_change(const char* tx, const char* refusal, const char* what, Change change)
{
    const mpv before = day_buffer;
    int16_t begun = dd_tx_begin(tx);
    if (begun != 0 && begun != engine::E_TX_ACTIVE) {
        tell_not_stored(refusal);
        return 0;
    }
    change();
    bool stored = true;
    if (begun == 0)
        dd_tx_end(&stored, what);
    if (!stored) {
        day_buffer = before;
        tell_not_stored(refusal);
        return 0;
    }
    return 1;
}

}  // namespace cashday
