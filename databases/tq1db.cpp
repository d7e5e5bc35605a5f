/*
 * Hands the engine the tq1db dictionary and returns the engine's status.
 */
#include "databases/tq1db.h"

#include "engine/db.h"

int16_t register_tq1db()
{
    return engine::register_dictionary(tq1db_dictionary);
}
