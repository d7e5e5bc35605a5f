// The status a company or defaults store reports.
#pragma once
#include <cstdint>

// Ends the open store transaction and returns the write's status; when the
// write went through but the transaction could not be committed (a failed
// call inside it was passed over), a nonzero status instead, so that the
// caller never reports a store that did not happen.
int16_t end_store_transaction(int16_t lookup, int16_t write);

// Writes rec over the record whose unique key field holds *key, or stores it
// new under rtype when there is none, inside a transaction named tx; what is
// the note logged when the key is missing. Returns as end_store_transaction.
int16_t store_keyed_record(const char* tx, int32_t key_field, const void* key, int32_t rtype,
                           const void* rec, int dbn, const char* what);
