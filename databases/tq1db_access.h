// The till's thin database wrappers over tq1db (database 0), the product
// lookup in tq5db (1) and the payment-method lookup in tq7db (2), as the till
// opens "tq1db;tq5db;tq7db". Each wrapper checks the database number it is
// given and passes the statuses to dd_check with the context texts the users
// see. Results are the engine's status word after the wrapper.
#pragma once

#include <cstdint>

#include "databases/tq7db.h"
#include "databases/tq5db.h"
#include "databases/tq1db.h"

// Address of the open cash day (its record stays the owner of PVM_MYY,
// PVM_TUO and PVM_ERI while the till runs).
extern int32_t current_day_address;
// Address of the header last stored or loaded.
extern int32_t current_sale_address;

// Reads the current record into buffer when it is of record_type, and its
// address into *dba. A wrong database number or record type is shown in the
// error window and nothing is read; the paramdb one ends the program on a
// wrong database number.
int16_t dd_recread_kassa1db(int16_t record_type, void* buffer, int32_t* dba, int16_t dbnum);
int16_t dd_recread_varastodb(int16_t record_type, void* buffer, int32_t* dba, int16_t dbnum);
int16_t dd_recread_paramdb(int16_t record_type, void* buffer, int32_t* dba, int16_t dbnum);

// Makes the current record the owner of the sets its type owns: a day of
// PVM_MYY, PVM_ERI and PVM_TUO, a header of MYY_TUO, a line of none.
int16_t dd_setor_kassa1db(int16_t record_type, int16_t dbnum);

// Stores record: *dba not 0 rewrites the record there; *dba 0 creates one,
// joins it to set (none when set < 0) and gives its address back. Then the
// record is made owner as dd_setor_kassa1db does. A duplicate key is told in
// the error window; *dba then stays 0. The result is the status of the store
// when it failed, else that of the owner step.
int16_t dd_recwrite_kassa1db(int16_t record_type, const void* record, int16_t set, int32_t* dba,
                             int16_t dbnum);

// Finds a header by voucher number and reads it; not found (2) is silent and
// leaves the buffer zero and *dba 0.
int16_t dd_find_myynti_kassa1db(int32_t myynti_nro, myy* buffer, int32_t* dba, int16_t dbnum);

// Finds a product by product code, else by EAN code, and reads it; not found
// (2) is silent and leaves the buffer zero and *dba 0.
int16_t dd_find_tuote_varastodb(const char* code, struct tuote_rec* buffer, int32_t* dba,
                                int16_t dbnum);

// Finds a payment method of tq7db by mtapakoodi and reads it.
int16_t dd_find_payment_method(const char* code, payment_method_rec* buffer);

// Records voucher_number as the open day's last_voucher (with its audit
// line). Result 0.
int paiv_mpv(int32_t voucher_number);

// Copies a NUL-terminated text with its terminator. Result 0.
int copy_string(char* target, const char* source);
