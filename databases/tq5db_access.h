// The product register's access to tq5db: the program-wide current product
// and the wrappers its form, table and lists use. Every engine status goes
// through dd_check with the context texts the users see.
//
// The buffer carries the record's own name, as in the register's other code:
// in a file that includes this header the type is written `struct tuote_rec`.
#pragma once

#include <cstdint>

#include "databases/tq5db.h"

// The current product: every read, fill and store goes through it.
extern struct tuote_rec tuote_rec;
// Its database address; 0 = none, or a new product to be created.
extern int32_t tuote_dba;
// Key used by browsing and searching: 0 tuotekdi, 1 EANkoodi, 2 nimike,
// 3 LAJITTELUKDI.
extern int32_t current_key;

// Stores tuote_rec inside the transaction "tuote_rec": dba 0 creates a new
// product (tuote_dba gets its address), otherwise the product at dba is
// overwritten. A taken product or EAN code is refused with a message and
// nothing is stored. Inside an open transaction the write joins it. Returns
// the status of the write; nonzero also when its own transaction was rolled
// back (the user went on past a failed call), tuote_dba then as it was.
int16_t dd_recwrite(int32_t dba);

// Makes the product at dba (0: the engine's current record) current, puts
// the cursor of key_field on this very record and reads it into tuote_rec.
int16_t dd_crset(int32_t dba, int32_t key_field);

// Reads the current record into tuote_rec and its address into tuote_dba.
int16_t dd_recread();

// Deletes the record at dba (with its set links) when it is of record_type.
// No transaction. dba 0, or an address with no record, deletes nothing.
int16_t dd_delete_vrstodb(int16_t record_type, int32_t dba, int16_t database);

// Makes the current product the owner of TUOTE_TMYYNTI and TUOTE_TLISA.
int16_t dd_setor();

// Searches current_key for text; on an inexact hit tells so and shows the
// next product (the last one past the end).
int16_t dd_keyfind(int32_t key_type, const char* text);

// Whether text may go into key_field of the record at dba (0: a new one):
// 0 free with dba 0, or the record's own value; 2 free for an existing
// record; 3 another record's value (any record's with dba 0); any other
// status as the search left it. The found record stays current.
int16_t VAL_key_str(int16_t size, const char* text, int32_t key_field, int16_t database,
                    int32_t dba);

// Empties text and gives today's date YYYYMMDD and the time HHMM from the
// screen kit's clock, read once. Returns 1. Pass plain variables, not
// members of the packed record.
int get_change_stamp(char* text, int32_t* date, int16_t* time);

// The product form's search markers (defined with the product form).
int mark_search_key(int32_t key_type);
