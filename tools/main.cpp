/*
 * Registers the dictionaries first, then hands the command line on.
 */
#include <cstdio>

#include "tools/dictionaries.h"
#include "tools/tqdb.h"

int main(int argc, char** argv)
{
    if (!register_shop_dictionaries())
        return 1;
    return tqdb_run(argc, argv, stdout, stderr);
}
