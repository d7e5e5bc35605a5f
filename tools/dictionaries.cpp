// One line per database: the dictionary object that the database's program
// code defines. Add a database here when its dictionary exists, and link its
// library in tools/CMakeLists.txt.
#include "tools/dictionaries.h"

#include "engine/db.h"
#include "databases/tq7db.h"
#include "databases/tq5db.h"
#include "databases/tq1db.h"
#include "databases/tq9db.h"
#include "databases/tqXdb.h"

bool register_shop_dictionaries()
{
    bool ok = true;
    ok = engine::register_dictionary(tq1db_dictionary) == 0 && ok;
    ok = engine::register_dictionary(tq5db_dictionary) == 0 && ok;
    ok = engine::register_dictionary(tq7db_dictionary) == 0 && ok;
    ok = engine::register_dictionary(tq9db_dictionary) == 0 && ok;
    ok = engine::register_dictionary(tqXdb_dictionary) == 0 && ok;
    return ok;
}
