// Creating database files and reading records in address order.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/admin.h"
#include "engine/internal.h"
#include "engine/stmt_use.h"

namespace engine {

using namespace detail;

int16_t create_database(const char* name, const char* dict_name, bool own_file)
{
    std::string path = database_path(name);
    if (path.empty())
        return fail(E_NAME, std::string("database name '") + (name ? name : "") + "'");
    const DictInfo* di = find_dict_info(dict_name ? dict_name : name);
    if (!di)
        return fail(E_BAD_DB, std::string("no dictionary ") + (dict_name ? dict_name : name));
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = errno;
        return fail(E_FILE_OPEN, path + (err == EEXIST ? " exists already, not overwritten"
                                                       : std::string(": ") + std::strerror(err)));
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    std::string file = own_file ? path : shop_path();
    sqlite3* c = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = own_file ? sqlite3_exec(c, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL",
                                     nullptr, nullptr, nullptr)
                      : setup_shop_connection(c);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(c, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = create_tables(c, own_file ? "" : name, *di);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
    std::string msg = c ? sqlite3_errmsg(c) : sqlite3_errstr(rc);
    sqlite3_close(c);
    if (rc == SQLITE_OK && !own_file && !write_mark(fd, name)) {
        rc = SQLITE_IOERR_WRITE;
        msg = std::strerror(errno);
    }
    ::close(fd);
    if (rc != SQLITE_OK) {
        ::unlink(path.c_str());
        return fail(map_sqlite(rc), file + ": " + msg);
    }
    return result(DONE);
}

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
    std::memset(record, 0, cap);
    std::memcpy(record, sqlite3_column_blob(u, 2), n < cap ? n : cap);
    return result(DONE);
}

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
