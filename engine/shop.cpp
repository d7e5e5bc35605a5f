// The shop file: every database of a directory made without a file of its
// own keeps its tables in one SQLite file in write-ahead-log mode, so that a
// transaction over several of them commits with one sync. Each such database
// still has its file NAME, a small lock file that names it, which the
// exclusive open locks; the shop file alone says whether it exists.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/admin.h"
#include "engine/internal.h"

namespace engine {

using namespace detail;

namespace {

const char MARK_HEAD[] = "tqdb: ";
const char MARK_TAIL[] = " is kept in tqshop.db\n";
constexpr int CHECKPOINT_FRAMES = 1000;  // SQLite's own default

// Copies the log into the file once it holds this many pages. A failure is
// kept for tx_end: the commit before it stands.
int checkpoint_hook(void*, sqlite3* c, const char* schema, int frames)
{
    if (frames < CHECKPOINT_FRAMES)
        return SQLITE_OK;
    int rc = sqlite3_wal_checkpoint_v2(c, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        eng().checkpoint_rc = rc;
    return SQLITE_OK;
}

bool write_all(int fd, const std::string& text)
{
    const char* p = text.data();
    size_t n = text.size();
    off_t at = 0;
    while (n > 0) {
        ssize_t w = ::pwrite(fd, p, n, at);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        at += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

namespace detail {

LockedFile lock_file(const std::string& path)
{
    LockedFile f;
    f.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (f.fd < 0 && errno == ENOENT) {
        f.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        f.made = f.fd >= 0;
        if (f.fd < 0 && errno == EEXIST)  // another program made it just now
            f.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (f.fd < 0) {
        f.status = E_FILE_OPEN;
        f.why = path + ": " + std::strerror(errno);
        return f;
    }
    if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(f.fd);
        f.fd = -1;
        if (f.made)
            ::unlink(path.c_str());
        f.status = err == EWOULDBLOCK ? E_EXCLUSIVE : E_FILE_OPEN;
        f.why = path + (err == EWOULDBLOCK ? " is in use by another program"
                                           : std::string(": ") + std::strerror(err));
    }
    return f;
}

std::string stored_in_shop(int fd, const std::string& name)
{
    char buf[80] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n == 0)  // made by an open or an init that was cut short
        return name;
    if (n < 0)
        return {};
    std::string s(buf, static_cast<size_t>(n));
    size_t head = sizeof MARK_HEAD - 1, tail = sizeof MARK_TAIL - 1;
    if (s.size() <= head + tail || s.compare(0, head, MARK_HEAD) != 0 ||
        s.compare(s.size() - tail, tail, MARK_TAIL) != 0)
        return {};
    std::string marked = s.substr(head, s.size() - head - tail);
    return database_path(marked.c_str()).empty() ? std::string() : marked;
}

int shop_holds(sqlite3* c, const std::string& name, bool* held)
{
    *held = false;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(c,
                                "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name IN "
                                "(?1 || '.nw_meta', ?1 || '.nw_rec', ?1 || '.nw_key', ?1 || "
                                "'.nw_set') LIMIT 1",
                                -1, &s, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(s);
    *held = rc == SQLITE_ROW;
    sqlite3_finalize(s);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int setup_shop_connection(sqlite3* c)
{
    // Other programs use other databases of the same file at the same time:
    // a write waits for theirs to end (the open never waits).
    sqlite3_busy_timeout(c, 10000);
    int rc = exec(c, "PRAGMA main.journal_mode = WAL; PRAGMA main.synchronous = FULL");
    sqlite3_wal_hook(c, checkpoint_hook, nullptr);
    return rc;
}

int create_tables(sqlite3* c, const std::string& name, const DictInfo& di)
{
    Db t;
    t.schema = "main";
    t.stored_as = name;
    std::string set = name.empty() ? "nw_set" : "\"" + name + ".nw_set\"";
    std::string sql;
    sql += sql_for(
        t,
        "CREATE TABLE @.nw_meta (k TEXT PRIMARY KEY, v);"
        "CREATE TABLE @.nw_rec (dba INTEGER PRIMARY KEY AUTOINCREMENT, rtype INTEGER NOT NULL,"
        " data BLOB NOT NULL);"
        "CREATE TABLE @.nw_key (kfield INTEGER NOT NULL, kval BLOB NOT NULL, dba INTEGER NOT "
        "NULL, PRIMARY KEY (kfield, kval, dba)) WITHOUT ROWID;"
        "CREATE TABLE @.nw_set (setno INTEGER NOT NULL, owner INTEGER NOT NULL, ord BLOB NOT "
        "NULL, member INTEGER NOT NULL, PRIMARY KEY (setno, owner, ord)) WITHOUT ROWID;"
        "CREATE UNIQUE INDEX @.nw_set_member ON ");
    sql += set + " (member, setno);";
    int rc = exec(c, sql);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(
        c, ("INSERT INTO " + t.table("nw_meta") + " (k, v) VALUES (?1, ?2)").c_str(), -1, &s,
        nullptr);
    const std::pair<const char*, std::string> meta[] = {{"dict", di.def->name},
                                                        {"fingerprint", di.fingerprint}};
    for (const auto& [k, v] : meta) {
        if (rc != SQLITE_OK)
            break;
        sqlite3_bind_text(s, 1, k, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, v.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(c);
        sqlite3_reset(s);
    }
    for (const char* k : {"format", "seq"}) {
        if (rc != SQLITE_OK)
            break;
        sqlite3_bind_text(s, 1, k, -1, SQLITE_STATIC);
        sqlite3_bind_int(s, 2, std::strcmp(k, "format") == 0 ? 1 : 0);
        rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(c);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return rc;
}

std::string mark_text(const std::string& name)
{
    return MARK_HEAD + name + MARK_TAIL;
}

bool write_mark(int fd, const std::string& name)
{
    return ::ftruncate(fd, 0) == 0 && write_all(fd, mark_text(name)) && ::fsync(fd) == 0;
}

}  // namespace detail

std::string shop_path()
{
    std::string p = database_path("x");
    p.pop_back();
    return p + "tqshop.db";
}

}  // namespace engine
