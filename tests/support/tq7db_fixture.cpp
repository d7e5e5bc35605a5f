/*
 * Makes test databases by writing the records to a text file and running the tqdb command inside
 * the test process. DBFPATH names the directory and stays set after the call.
 */
#include "tests/support/tq7db_fixture.h"

#include "databases/tq7db.h"
#include "tools/tqdb.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

int tqdb(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // The pointers lead into args, which lives until tqdb_run returns; the closing null is not
    // counted in the argument count.
    argv.push_back(nullptr);
    return tqdb_run(static_cast<int>(args.size()), argv.data(), stdout, stderr);
}

}  // namespace

bool make_tq7db(const std::string& dir, const std::string& records)
{
    register_tq7db();
    setenv("DBFPATH", dir.c_str(), 1);
    std::string file = dir + "/tq7db.txt";
    std::ofstream(file, std::ios::binary) << records;
    // The import runs only if init returned 0.
    return tqdb({"tqdb", "init", "tq7db"}) == 0 && tqdb({"tqdb", "import", "tq7db", file}) == 0;
}

bool import_records(const std::string& dir, const char* name, const std::string& records)
{
    setenv("DBFPATH", dir.c_str(), 1);
    std::string file = dir + "/" + name + ".import.txt";
    std::ofstream(file, std::ios::binary) << records;
    return tqdb({"tqdb", "import", name, file}) == 0;
}
