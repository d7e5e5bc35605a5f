// Moving a shop's databases that are files of their own (the layout before
// the shop file) into the shop file: every record, key, set link and
// sequence copied in one transaction, then each file replaced by its lock
// file. Until the last rename each database is whole in one of the two
// places (the same records in both); a move cut short is finished by
// running it again.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/admin.h"
#include "engine/internal.h"

namespace engine {

using namespace detail;

namespace {

struct Moving {
    std::string name, path;
    const DictInfo* dict = nullptr;
    int fd = -1;
};

struct Held {
    std::vector<Moving> files;
    sqlite3* conn = nullptr;
    ~Held()
    {
        if (conn)
            sqlite3_close(conn);
        for (auto& m : files)
            if (m.fd >= 0)
                ::close(m.fd);
    }
};

// The value of key k in the nw_meta of attached schema s; empty when none.
std::string meta_of(sqlite3* c, const std::string& s, const char* k)
{
    std::string v;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c, ("SELECT v FROM " + s + ".nw_meta WHERE k = ?1").c_str(), -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, k, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return v;
}

// Copies the tables of attached schema s into the shop file's tables of m.
int copy_tables(sqlite3* c, const std::string& s, const Moving& m)
{
    // A move cut short before this file's rename left a copy in the shop
    // file that no open reads: the file is the database, and programs may
    // have changed it since. The copy gives way to a fresh one.
    Db t;
    t.schema = "main";
    t.stored_as = m.name;
    int rc = exec(c, sql_for(t,
                             "DROP TABLE IF EXISTS @.nw_meta; DROP TABLE IF EXISTS @.nw_rec;"
                             "DROP TABLE IF EXISTS @.nw_key; DROP TABLE IF EXISTS @.nw_set;"));
    if (rc == SQLITE_OK)
        rc = create_tables(c, m.name, *m.dict);
    if (rc != SQLITE_OK)
        return rc;
    std::string rec = "'" + m.name + ".nw_rec'";
    std::string sql = sql_for(
        t, "INSERT OR REPLACE INTO @.nw_meta (k, v) SELECT k, v FROM " + s +
               ".nw_meta;"
               "INSERT INTO @.nw_rec (dba, rtype, data) SELECT dba, rtype, data FROM " +
               s +
               ".nw_rec ORDER BY dba;"
               "INSERT INTO @.nw_key (kfield, kval, dba) SELECT kfield, kval, dba FROM " +
               s +
               ".nw_key;"
               "INSERT INTO @.nw_set (setno, owner, ord, member) SELECT setno, owner, ord, member "
               "FROM " +
               s +
               ".nw_set;"
               // Addresses are never reused: the sequence goes along, also past
               // records deleted at the end.
               "DELETE FROM main.sqlite_sequence WHERE name = " +
               rec +
               ";"
               "INSERT INTO main.sqlite_sequence (name, seq) SELECT " +
               rec + ", max(coalesce((SELECT max(seq) FROM " + s +
               ".sqlite_sequence WHERE name = 'nw_rec'), 0), coalesce((SELECT max(dba) FROM "
               "@.nw_rec), "
               "0));");
    return exec(c, sql);
}

// Writes the lock file of m beside it and renames it over the old file.
bool put_lock_file(const Moving& m)
{
    std::string tmp = m.path + ".tqdb-move";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = write_mark(fd, m.name);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), m.path.c_str()) == 0;
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

bool sync_directory(const std::string& path)
{
    std::string dir = path.substr(0, path.rfind('/'));
    int fd = ::open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

int16_t move_to_shop(std::vector<std::string> names, std::string* report)
{
    report->clear();
    if (open_count() > 0)
        return fail(E_NOT_CLOSED, "close the open databases first");
    bool all = names.empty();
    if (all)
        for (int i = 0; i < dictionary_count(); ++i)
            names.push_back(dictionary_at(i)->name);
    Held h;
    // Every database locked first: one in use stops the move before anything
    // is written.
    for (const std::string& name : names) {
        Moving m;
        m.name = name;
        m.path = database_path(name.c_str());
        if (m.path.empty())
            return fail(E_NAME, "database name '" + name + "'");
        m.dict = find_dict_info(name.c_str());
        if (!m.dict)
            return fail(E_BAD_DB,
                        name + " is not a database of the shop (no dictionary " + name + ")");
        m.fd = ::open(m.path.c_str(), O_RDWR | O_CLOEXEC);
        if (m.fd < 0) {
            if (all && errno == ENOENT)
                continue;
            return fail(E_FILE_OPEN, m.path + ": " + std::strerror(errno));
        }
        if (!stored_in_shop(m.fd, name).empty()) {  // its lock file: nothing to lock for
            *report += name + ": already in tqshop.db\n";
            ::close(m.fd);
            continue;
        }
        if (::flock(m.fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            ::close(m.fd);
            return fail(
                err == EWOULDBLOCK ? E_EXCLUSIVE : E_FILE_OPEN,
                m.path + (err == EWOULDBLOCK ? " is in use by another program: nothing moved"
                                             : std::string(": ") + std::strerror(err)));
        }
        h.files.push_back(std::move(m));
    }
    if (h.files.empty())
        return result(DONE);
    std::string shop = shop_path();
    int rc =
        sqlite3_open_v2(shop.c_str(), &h.conn,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(h.conn, 1);
        rc = exec(h.conn, "PRAGMA temp_store = MEMORY");
    }
    if (rc == SQLITE_OK)
        rc = setup_shop_connection(h.conn);
    if (rc != SQLITE_OK)
        return fail(map_sqlite(rc), shop + ": " + sqlite3_errmsg(h.conn));
    for (size_t i = 0; i < h.files.size(); ++i) {
        const Moving& m = h.files[i];
        std::string s = "old" + std::to_string(i);
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(h.conn, ("ATTACH DATABASE ?1 AS " + s).c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, m.path.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(h.conn);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK)
            return fail(map_sqlite(rc), m.path + ": " + sqlite3_errmsg(h.conn));
        // Reading it rolls back a journal left by a crash.
        std::string dict = meta_of(h.conn, s, "dict");
        if (dict != m.name)
            return fail(E_DICTIONARY,
                        m.path +
                            (dict.empty() ? std::string(" is not a database of this engine")
                                          : " holds database " + dict) +
                            ": nothing moved");
        // A database stored before a key skipped empty texts is moved as it
        // is; its next open brings it to the key.
        std::string fp = meta_of(h.conn, s, "fingerprint");
        if (fp != m.dict->fingerprint && !m.dict->stored_earlier(fp))
            return fail(E_DICTIONARY, m.path + " was made with another dictionary of " + m.name +
                                          ": nothing moved");
    }
    rc = exec(h.conn, "BEGIN IMMEDIATE");
    for (size_t i = 0; rc == SQLITE_OK && i < h.files.size(); ++i)
        rc = copy_tables(h.conn, "old" + std::to_string(i), h.files[i]);
    if (rc == SQLITE_OK)
        rc = exec(h.conn, "COMMIT");
    if (rc != SQLITE_OK) {
        std::string m = sqlite3_errmsg(h.conn);
        exec(h.conn, "ROLLBACK");
        return fail(map_sqlite(rc), shop + ": " + m + ": nothing moved");
    }
    sqlite3_close(h.conn);
    h.conn = nullptr;
    // The shop file holds them all now: each old file gives way to its lock
    // file. The old locks are held until every rename is done.
    for (const Moving& m : h.files) {
        if (!put_lock_file(m))
            return fail(E_WRITE, m.path + ": " + std::strerror(errno) +
                                     " (copied into tqshop.db; run the move again)");
        ::unlink((m.path + "-journal").c_str());  // of a file that is no more
        *report += m.name + ": moved into tqshop.db\n";
    }
    if (!sync_directory(h.files[0].path))
        return fail(E_WRITE, "sync of the directory: " + std::string(std::strerror(errno)) +
                                 " (run the move again)");
    return result(DONE);
}

}  // namespace engine
