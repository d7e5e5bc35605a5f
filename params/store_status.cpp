#include "params/store_status.h"

#include "engine/db.h"

int16_t end_store_transaction(int16_t lookup, int16_t write)
{
    bool committed = false;
    int16_t end = engine::tx_end(&committed);
    if (write != 0 || committed)
        return write;
    if (end != 0)
        return end;
    if (lookup != 0 && lookup != engine::NOT_FOUND)
        return lookup;
    return engine::E_SYSTEM;
}
