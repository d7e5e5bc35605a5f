// The raw-SQLite baseline the engine's benchmarks are measured against: the
// same records in plain tables of blobs, set links as indexed columns of the
// member rows, the engine's connection flags and pragmas, and the same two
// files (rawpos, with rawprod attached as p).
#pragma once
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rawbench {

inline const char* who = "bench";  // the program, in messages
inline sqlite3* g_raw = nullptr;

[[noreturn]] inline void raw_fail(const char* what)
{
    std::fprintf(stderr, "%s: raw: %s\n", who, what ? what : "?");
    std::exit(1);
}

inline void exec_raw(const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(g_raw, sql, nullptr, nullptr, &err) != SQLITE_OK)
        raw_fail(err);
}

inline sqlite3_stmt* prep(const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(g_raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: prepare %s: %s\n", who, sql, sqlite3_errmsg(g_raw));
        std::exit(1);
    }
    return s;
}

inline void step_raw(sqlite3_stmt* s)
{
    if (sqlite3_step(s) != SQLITE_DONE)
        raw_fail(sqlite3_errmsg(g_raw));
    sqlite3_reset(s);
}

// Opens the files in dir and makes the tables prod, day, head and line;
// line_columns are more columns of line before its data (e.g. " eri_id
// INTEGER,"), more_sql runs after (e.g. their indexes).
// With one_wal_file the engine's shop layout instead: every table in one
// file in write-ahead-log mode, synchronous=FULL.
inline void open_raw(const std::string& dir, const char* line_columns = "",
                     const char* more_sql = "", bool one_wal_file = false)
{
    std::string pos = dir + "/rawpos", prod = dir + "/rawprod";
    // The engine's connection flags: one thread, no mutexes.
    if (sqlite3_open_v2(pos.c_str(), &g_raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        raw_fail(pos.c_str());
    if (!one_wal_file) {
        exec_raw("PRAGMA locking_mode = EXCLUSIVE");
        sqlite3_stmt* att = prep("ATTACH DATABASE ?1 AS p");
        sqlite3_bind_text(att, 1, prod.c_str(), -1, SQLITE_TRANSIENT);
        step_raw(att);
        sqlite3_finalize(att);
    }
    std::string schema = std::string(
                             "PRAGMA main.journal_mode = DELETE; PRAGMA p.journal_mode = DELETE;"
                             "PRAGMA main.synchronous = FULL; PRAGMA p.synchronous = FULL;"
                             "CREATE TABLE p.prod (id INTEGER PRIMARY KEY AUTOINCREMENT, code BLOB "
                             "UNIQUE, ean BLOB UNIQUE,"
                             " name BLOB, sort BLOB, data BLOB);"
                             "CREATE INDEX p.prod_name ON prod (name, id); CREATE INDEX "
                             "p.prod_sort ON prod (sort, id);"
                             "CREATE TABLE day (id INTEGER PRIMARY KEY AUTOINCREMENT, day INTEGER "
                             "UNIQUE, data BLOB);"
                             "CREATE TABLE head (id INTEGER PRIMARY KEY AUTOINCREMENT, number "
                             "INTEGER UNIQUE, day_id INTEGER,"
                             " seq INTEGER, data BLOB);"
                             "CREATE INDEX head_day ON head (day_id, seq);"
                             "CREATE TABLE line (id INTEGER PRIMARY KEY AUTOINCREMENT, head_id "
                             "INTEGER, head_seq INTEGER,"
                             " day_id INTEGER, day_ord BLOB,") +
                         line_columns +
                         " data BLOB);"
                         "CREATE INDEX line_head ON line (head_id, head_seq); CREATE INDEX "
                         "line_day ON line (day_id, day_ord);" +
                         more_sql;
    if (one_wal_file) {
        for (size_t at; (at = schema.find("p.prod")) != std::string::npos;)
            schema.replace(at, 6, "main.prod");
        for (const char* pragma :
             {"PRAGMA main.journal_mode = DELETE; PRAGMA p.journal_mode = DELETE;",
              "PRAGMA main.synchronous = FULL; PRAGMA p.synchronous = FULL;"})
            schema.erase(schema.find(pragma), std::strlen(pragma));
        schema = "PRAGMA main.journal_mode = WAL; PRAGMA main.synchronous = FULL;" + schema;
    }
    exec_raw(schema.c_str());
}

// One product row through ins, "INSERT INTO prod (code, ean, name, sort,
// data) VALUES (?1, ?2, ?3, ?4, ?5)": the keys as their texts, the record.
inline void insert_prod(sqlite3_stmt* ins, const char* code, const char* ean, const char* name,
                        const char* sort, const void* rec, int size)
{
    const char* keys[] = {code, ean, name, sort};
    for (int i = 0; i < 4; ++i)
        sqlite3_bind_blob(ins, i + 1, keys[i], static_cast<int>(std::strlen(keys[i])),
                          SQLITE_STATIC);
    sqlite3_bind_blob(ins, 5, rec, size, SQLITE_STATIC);
    step_raw(ins);
}

}  // namespace rawbench
