#include "params/store_status.h"

#include "common/dbfunc.h"
#include "engine/db.h"

int16_t end_store_transaction(int16_t lookup, int16_t write)
{
    bool committed = false;
    int16_t end = engine::tx_end(&committed);
    if (write != 0 || committed)
        return write;
    if (end != 0)
        return end;
    // NOT_FOUND is the normal way to a new record, so it does not count as the cause.
    if (lookup != 0 && lookup != engine::NOT_FOUND)
        return lookup;
    return engine::E_SYSTEM;
}

int16_t store_keyed_record(const char* tx, int32_t key_field, const void* key, int32_t rtype,
                           const void* rec, int dbn, const char* what)
{
    dd_tx_begin(tx);
    int16_t lookup = engine::keyfind(key_field, key, dbn);
    int16_t write;
    if (lookup == 0) {
        write = engine::recwrite(rec, dbn);
    } else {
        dd_check(2, what);
        write = engine::fillnew(rtype, rec, dbn);
    }
    return end_store_transaction(lookup, write);
}
