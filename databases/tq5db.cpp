/*
 * Gives the engine tq5db's record, keys and two memberless sets, returning its status unchecked.
 */
#include "databases/tq5db.h"

#include "engine/db.h"

int16_t register_tq5db()
{
    return engine::register_dictionary(tq5db_dictionary);
}
