// Creating database files and reading records in address order.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/admin.h"
#include "engine/internal.h"
#include "engine/stmt_use.h"

namespace engine {

using namespace detail;

// Works in a fixed order: lock, look for an existing database, create the tables in one
// transaction, then write the mark into the lock file. Failures after the lock leave through
// refuse, which closes the descriptor.
int16_t create_database(const char* name, const char* dict_name, bool own_file)
{
    std::string path = database_path(name);
    if (path.empty())
        return fail(E_NAME, std::string("database name '") + (name ? name : "") + "'");
    const DictInfo* di = find_dict_info(dict_name ? dict_name : name);
    if (!di)
        return fail(E_BAD_DB, std::string("no dictionary ") + (dict_name ? dict_name : name));
    // The lock is taken as the open takes it, so that nothing is made while a
    // program has the database, and the check below stays true until made.
    LockedFile f = lock_file(path);
    if (f.fd < 0)
        return fail(f.status, f.why);
    const int fd = f.fd;
    // Takes away only a lock file that this call made; one that was there before stays. The unlink
    // comes before the close, so the name goes while the lock is still held.
    auto refuse = [&](int16_t status, const std::string& why) {
        if (f.made)
            ::unlink(path.c_str());
        ::close(fd);
        return fail(status, why);
    };
    // A database exists when it is a file of its own or the shop file holds
    // it; a lock file alone says nothing.
    std::string tables = stored_in_shop(fd, name);
    // An empty name here stands for a file that is a database of its own, so there is something to
    // protect.
    if (tables.empty())
        return refuse(E_FILE_OPEN, path + " exists already, not overwritten");
    std::string shop = shop_path();
    sqlite3* c = nullptr;
    int rc = SQLITE_OK;
    bool held = false;
    // With own_file the shop file is opened only to look into it, and only if it exists, since
    // SQLITE_OPEN_CREATE would otherwise make one.
    if (!own_file || file_exists(shop)) {
        rc = sqlite3_open_v2(shop.c_str(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK)
            rc = setup_shop_connection(c);
        // Takes the write lock before the look, so that the answer of shop_holds still holds when
        // the tables are made.
        if (rc == SQLITE_OK)
            rc = exec(c, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK)
            rc = shop_holds(c, tables, &held);
        // The mark in the lock file can give another name than the file has, so the shop is asked
        // for both.
        if (rc == SQLITE_OK && !held && tables != name)
            rc = shop_holds(c, name, &held);
    }
    // The look is over; the handle is freed because c is opened again below on the database's own
    // file.
    if (rc == SQLITE_OK && own_file && c) {
        exec(c, "ROLLBACK");
        sqlite3_close(c);
        c = nullptr;
    }
    if (rc == SQLITE_OK && held) {
        sqlite3_close(c);
        return refuse(E_FILE_OPEN, path + " exists already in " + shop + ", not overwritten");
    }
    std::string file = own_file ? path : shop;
    if (rc == SQLITE_OK && own_file) {
        // The lock file of a database that is not there becomes the database.
        if (::ftruncate(fd, 0) != 0)
            rc = SQLITE_IOERR_TRUNCATE;
        if (rc == SQLITE_OK)
            rc = sqlite3_open_v2(path.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = exec(c, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
        if (rc == SQLITE_OK)
            rc = exec(c, "BEGIN IMMEDIATE");
    }
    if (rc == SQLITE_OK)
        rc = create_tables(c, own_file ? "" : name, *di);
    if (rc == SQLITE_OK)
        rc = exec(c, "COMMIT");
    // The text belongs to the connection, so it is copied before the close.
    std::string msg = c ? sqlite3_errmsg(c) : sqlite3_errstr(rc);
    sqlite3_close(c);
    if (rc == SQLITE_OK && !own_file && !write_mark(fd, name)) {
        rc = SQLITE_IOERR_WRITE;
        msg = std::strerror(errno);
    }
    if (rc != SQLITE_OK)
        return refuse(map_sqlite(rc), file + ": " + msg);
    ::close(fd);
    return result(DONE);
}

// Handing the returned *dba back as `after` walks the whole database. With records at 3, 7 and 9,
// after = 3 gives 7 and after = 9 gives NOT_FOUND.
int16_t scan_records(DbAddr after, int32_t rtype, DbAddr* dba, int32_t* type, void* record,
                     size_t cap, int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    Use u(stmt(*db, rtype ? REC_SCAN_TYPE : REC_SCAN));
    if (!u)
        return sqlite_fail(sqlite3_errcode(eng().conn), "scan");
    sqlite3_bind_int64(u, 1, after);
    // Only the statement by type has a second parameter.
    if (rtype)
        sqlite3_bind_int(u, 2, rtype);
    int rc = sqlite3_step(u);
    if (rc == SQLITE_DONE)
        return result(NOT_FOUND);
    if (rc != SQLITE_ROW)
        return sqlite_fail(rc, "scan");
    *dba = static_cast<DbAddr>(sqlite3_column_int64(u, 0));
    *type = sqlite3_column_int(u, 1);
    size_t n = static_cast<size_t>(sqlite3_column_bytes(u, 2));
    // A stored image shorter than cap is filled up with zeros and a longer one is cut: 40 stored
    // bytes with cap 48 leave the last 8 zero.
    std::memset(record, 0, cap);
    std::memcpy(record, sqlite3_column_blob(u, 2), n < cap ? n : cap);
    return result(DONE);
}

// A record in no set gives DONE and an empty list. When a step fails, *out may already hold some
// of the links.
int16_t memberships(DbAddr dba, std::vector<Membership>* out, int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    out->clear();
    Use u(stmt(*db, SET_MEMBERSHIPS));
    if (!u)
        return sqlite_fail(sqlite3_errcode(eng().conn), "memberships");
    sqlite3_bind_int64(u, 1, dba);
    int rc;
    while ((rc = sqlite3_step(u)) == SQLITE_ROW)
        out->push_back({sqlite3_column_int(u, 0), static_cast<DbAddr>(sqlite3_column_int64(u, 1))});
    if (rc != SQLITE_DONE)
        return sqlite_fail(rc, "memberships");
    return result(DONE);
}

}  // namespace engine
