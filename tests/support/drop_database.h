// Takes a database out of a test shop (DBFPATH or the current directory):
// its tables in the shop file and its lock file go, so that it is missing, or
// can be made anew (`tqdb init` makes nothing over a database that is there).
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "engine/admin.h"

inline void drop_database(const char* name)
{
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open_v2(engine::shop_path().c_str(), &c, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    std::string sql;
    for (const char* t : {"nw_meta", "nw_rec", "nw_key", "nw_set"})
        sql += std::string("DROP TABLE IF EXISTS \"") + name + "." + t + "\";";
    EXPECT_EQ(sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(c);
    sqlite3_close(c);
    std::remove(engine::database_path(name).c_str());
}
