/*
 * Gives the engine tq7db's five record types, without sets, returning its status unchecked.
 */
#include "databases/tq7db.h"

#include "engine/db.h"

int16_t register_tq7db()
{
    return engine::register_dictionary(tq7db_dictionary);
}
