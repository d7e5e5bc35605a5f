/*
 * Hands the scratch database's compile-time dictionary to the engine and returns its status.
 */
#include "databases/tqXdb.h"

#include "engine/db.h"

int16_t register_tqXdb()
{
    return engine::register_dictionary(tqXdb_dictionary);
}
