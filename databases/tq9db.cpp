/*
 * Hands tq9db's dictionary to the engine and leaves the returned status to the caller.
 */
#include "databases/tq9db.h"

#include "engine/db.h"

int16_t register_tq9db()
{
    return engine::register_dictionary(tq9db_dictionary);
}
