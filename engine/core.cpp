// The engine's connection: status word and callback, open/close of the
// database files (exclusive locks, dictionary check), transactions and the
// savepoint that makes each call all or nothing.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/admin.h"
#include "engine/internal.h"
#include "engine/stmt_use.h"

namespace engine {

int16_t status_word = 0;

namespace detail {
namespace {

// Null while no callback is set; negative_result then only records the status.
ErrorCallback g_callback = nullptr;
// Text of the latest failure made by fail(). Nothing here clears it on success, so it means
// something only after a failing status.
std::string g_message;
// Emptied at the start of open() and filled by open_fail(). A refused mode or databases still open
// leave it empty.
OpenFailure g_open_failure;

// Indexed by Stmt, so the order here must be that of the enum. Key reads order by value and then
// address, which lets a walk go on among duplicates: with ("A",5), ("A",9), ("B",2), KEY_AFTER
// from ("A",5) gives ("A",9), where a test on the value alone would skip it. CROSS JOIN makes
// SQLite read the keys first and look the record up by address.
const char* const STMT_SQL[STMT_COUNT] = {
    // KEY_GE
    "SELECT k.kval, k.dba, r.data FROM @.nw_key k CROSS JOIN @.nw_rec r ON r.dba = k.dba "
    "WHERE k.kfield = ?1 AND k.kval >= ?2 ORDER BY k.kval, k.dba LIMIT 1",
    // KEY_AFTER
    "SELECT k.kval, k.dba, r.data FROM @.nw_key k CROSS JOIN @.nw_rec r ON r.dba = k.dba "
    "WHERE k.kfield = ?1 AND (k.kval, k.dba) > (?2, ?3) ORDER BY k.kval, k.dba LIMIT 1",
    // KEY_BEFORE
    "SELECT k.kval, k.dba, r.data FROM @.nw_key k CROSS JOIN @.nw_rec r ON r.dba = k.dba "
    "WHERE k.kfield = ?1 AND (k.kval, k.dba) < (?2, ?3) ORDER BY k.kval DESC, k.dba DESC LIMIT 1",
    // KEY_LT
    "SELECT k.kval, k.dba, r.data FROM @.nw_key k CROSS JOIN @.nw_rec r ON r.dba = k.dba "
    "WHERE k.kfield = ?1 AND k.kval < ?2 ORDER BY k.kval DESC, k.dba DESC LIMIT 1",
    // KEY_FIRST
    "SELECT k.kval, k.dba, r.data FROM @.nw_key k CROSS JOIN @.nw_rec r ON r.dba = k.dba "
    "WHERE k.kfield = ?1 ORDER BY k.kval, k.dba LIMIT 1",
    // KEY_LAST
    "SELECT k.kval, k.dba, r.data FROM @.nw_key k CROSS JOIN @.nw_rec r ON r.dba = k.dba "
    "WHERE k.kfield = ?1 ORDER BY k.kval DESC, k.dba DESC LIMIT 1",
    // KEY_TAKEN
    "SELECT dba FROM @.nw_key WHERE kfield = ?1 AND kval = ?2 AND dba <> ?3 LIMIT 1",
    // KEY_INSERT
    "INSERT INTO @.nw_key (kfield, kval, dba) VALUES (?1, ?2, ?3)",
    // KEY_DELETE
    "DELETE FROM @.nw_key WHERE kfield = ?1 AND kval = ?2 AND dba = ?3",
    // REC_GET
    "SELECT rtype, data FROM @.nw_rec WHERE dba = ?1",
    // REC_INSERT
    "INSERT INTO @.nw_rec (rtype, data, dba) VALUES (?1, ?2, ?3)",
    // REC_UPDATE
    "UPDATE @.nw_rec SET data = ?2 WHERE dba = ?1",
    // REC_DELETE
    "DELETE FROM @.nw_rec WHERE dba = ?1",
    // REC_SCAN
    "SELECT dba, rtype, data FROM @.nw_rec WHERE dba > ?1 ORDER BY dba LIMIT 1",
    // REC_SCAN_TYPE
    "SELECT dba, rtype, data FROM @.nw_rec WHERE dba > ?1 AND rtype = ?2 ORDER BY dba LIMIT 1",
    // SET_OF_MEMBER
    "SELECT owner, ord FROM @.nw_set WHERE member = ?1 AND setno = ?2",
    // SET_OWNER_OF_MEMBER
    "SELECT s.owner, s.ord, r.rtype, r.data FROM @.nw_set s CROSS JOIN @.nw_rec r ON "
    "r.dba = s.owner WHERE s.member = ?1 AND s.setno = ?2",
    // SET_INSERT
    "INSERT INTO @.nw_set (setno, owner, ord, member) VALUES (?1, ?2, ?3, ?4)",
    // SET_DELETE_MEMBER
    "DELETE FROM @.nw_set WHERE member = ?1 AND setno = ?2",
    // SET_MEMBERSHIPS
    "SELECT setno, owner, ord FROM @.nw_set WHERE member = ?1 ORDER BY setno",
    // SET_ANY_MEMBER
    "SELECT 1 FROM @.nw_set WHERE setno = ?1 AND owner = ?2 LIMIT 1",
    // SET_DELETE_OWNER
    "DELETE FROM @.nw_set WHERE setno = ?1 AND owner = ?2",
    // SET_UPDATE_ORD
    "UPDATE @.nw_set SET ord = ?3 WHERE member = ?1 AND setno = ?2",
    // SEQ_STORE
    "UPDATE @.nw_meta SET v = ?1 WHERE k = 'seq'",
};

// Indexed by TxStmt, in the order of that enum. BEGIN IMMEDIATE takes the write lock at once, so a
// transaction learns at its start that it cannot write, not at its first change.
const char* const TX_SQL[TX_STMT_COUNT] = {
    "BEGIN IMMEDIATE",   "COMMIT",          "ROLLBACK",
    "SAVEPOINT nw_call", "RELEASE nw_call", "ROLLBACK TO nw_call",
};

int exec(const char* sql)
{
    return sqlite3_exec(eng().conn, sql, nullptr, nullptr, nullptr);
}

// Also cleans up after an open that failed halfway, so every step must bear null statements, a
// null connection and a descriptor below 0. Statements go first, because sqlite3_close refuses to
// close a connection that still has some.
void close_all()
{
    Engine& e = eng();
    e.live.clear();
    for (auto& d : e.dbs) {
        for (auto*& s : d->st) {
            if (s)
                sqlite3_finalize(s);
            s = nullptr;
        }
        for (auto& sc : d->setcur) {
            sqlite3_finalize(sc.plain);
            sqlite3_finalize(sc.joined);
        }
        d->setcur.clear();
    }
    for (sqlite3_stmt*& s : e.txs) {
        if (s)
            sqlite3_finalize(s);
        s = nullptr;
    }
    if (e.conn)
        sqlite3_close(e.conn);
    e.conn = nullptr;
    // The locks go only after SQLite has let go of the files: closing our
    // descriptor earlier would drop SQLite's own locks on them.
    for (auto& d : e.dbs)
        if (d->fd >= 0)
            ::close(d->fd);
    e.dbs.clear();
    e.selected = 0;
    e.tx = false;
    e.tx_failed = false;
    e.tx_name.clear();
}

// `name`: the database it failed on; `missing`: one that does not exist.
int16_t open_fail(int16_t status, const std::string& detail, std::string name = "",
                  bool missing = false)
{
    // Callers pass names and build details from Db objects that this destroys; `name` is therefore
    // taken by value, and the detail must be a string of its own.
    close_all();
    g_open_failure = {std::move(name), missing};
    return fail(status, detail);
}

// Reads one text value of nw_meta; SQLITE_ROW on success.
int read_meta(const Db& db, const char* key, std::string* out)
{
    // Returns the code of the step itself: SQLITE_DONE means that the key is absent, so callers
    // test for SQLITE_ROW and not for SQLITE_OK.
    std::string sql = "SELECT v FROM " + db.table("nw_meta") + " WHERE k = ?1";
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(eng().conn, sql.c_str(), -1, &s, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        // The text is valid only until the statement is finalized, hence the copy first.
        const unsigned char* t = sqlite3_column_text(s, 0);
        *out = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(s);
    return rc;
}

// The stored set sequence; -1 when the file lacks it (connect then fails).
int read_seq(const Db& db, int64_t* out)
{
    std::string sql = "SELECT v FROM " + db.table("nw_meta") + " WHERE k = 'seq'";
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(eng().conn, sql.c_str(), -1, &s, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(s);
    *out = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    // Row or no row, the read itself worked; the caller tells the two apart by the -1. Only real
    // errors keep their code.
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

// One failing status inside a transaction is enough to doom it: tx_end then rolls back instead of
// committing. The status and the flag are set before the callback runs, so the callback sees both.
int16_t negative_result(int16_t status)
{
    status_word = status;
    if (eng().tx)
        eng().tx_failed = true;
    if (g_callback)
        g_callback(status, g_message.c_str());
    return status;
}

// The message is complete before result() is called, because the callback is given g_message.
int16_t fail(int16_t status, const std::string& detail)
{
    const char* t = status_text(status);
    g_message = t ? t : "engine error";
    if (!detail.empty())
        g_message += ": " + detail;
    return result(status);
}

// The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff
// is 10, SQLITE_IOERR. Read errors and lack of memory are picked out of that family by the full
// code; its other members count as write errors. Codes without a case, SQLITE_BUSY among them,
// become E_SYSTEM.
int16_t map_sqlite(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_FULL: return E_NO_SPACE;
    case SQLITE_NOMEM: return E_NO_MEMORY;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return E_CORRUPT;
    case SQLITE_CANTOPEN: return E_FILE_OPEN;
    case SQLITE_IOERR:
        if (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ)
            return E_READ;
        if (rc == SQLITE_IOERR_NOMEM)
            return E_NO_MEMORY;
        return E_WRITE;
    default: return E_SYSTEM;
    }
}

// Must be called before any other SQL runs on the connection, which would replace the message.
// Without a connection the general text of rc is used.
int16_t sqlite_fail(int rc, const char* what)
{
    std::string d = what;
    d += ": ";
    d += eng().conn ? sqlite3_errmsg(eng().conn) : sqlite3_errstr(rc);
    return fail(map_sqlite(rc), d);
}

// *status is written only when nullptr is returned. The pointer stays good until close_all, since
// the vector holds the databases by unique_ptr.
Db* db_for_slow(int dbn, int16_t* status)
{
    Engine& e = eng();
    if (e.dbs.empty()) {
        *status = fail(E_NOT_OPEN, "no database open");
        return nullptr;
    }
    if (dbn == CURRENT_DB)
        dbn = e.selected;
    if (dbn < 0 || static_cast<size_t>(dbn) >= e.dbs.size()) {
        *status = fail(E_BAD_DB, "database number " + std::to_string(dbn) + " is not open");
        return nullptr;
    }
    return e.dbs[static_cast<size_t>(dbn)].get();
}

// A file of its own gives schema and table, such as db1.nw_key. In the shop file the database name
// is part of the table name, so stored_as "tq9db" gives main."tq9db.nw_key"; without the quotes
// SQL would read the dot as a separator.
std::string Db::table(const char* base) const
{
    if (stored_as.empty())
        return schema + "." + base;
    return "main.\"" + stored_as + "." + base + "\"";
}

// Replaces each "@." and the table name after it by db.table(). The name ends at the first
// character that is neither a lower-case letter nor "_", so in "@.nw_key k" the alias k stays as
// it is.
std::string sql_for(const Db& db, const std::string& text)
{
    std::string out;
    size_t at = 0;
    for (size_t i; (i = text.find("@.", at)) != std::string::npos;) {
        out.append(text, at, i - at);
        size_t end = i + 2;
        while (end < text.size() &&
               (std::islower(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        out += db.table(text.substr(i + 2, end - i - 2).c_str());
        at = end;
    }
    out.append(text, at, std::string::npos);
    return out;
}

// Prepares a statement at its first use for this database and keeps it until close_all. A failure
// leaves the slot null, so the next call tries again; the caller finds the reason in
// sqlite3_errcode.
sqlite3_stmt* prepare_stmt(Db& db, Stmt s)
{
    sqlite3_stmt*& p = db.st[s];
    if (!p) {
        std::string sql = sql_for(db, STMT_SQL[s]);
        if (sqlite3_prepare_v3(eng().conn, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &p,
                               nullptr) != SQLITE_OK)
            p = nullptr;
    }
    return p;
}

// Success is SQLITE_DONE, the code of the step, and not SQLITE_OK.
int run_tx(TxStmt s)
{
    Engine& e = eng();
    sqlite3_stmt*& p = e.txs[s];
    if (!p && sqlite3_prepare_v3(e.conn, TX_SQL[s], -1, SQLITE_PREPARE_PERSISTENT, &p, nullptr) !=
                  SQLITE_OK) {
        p = nullptr;
        int rc = sqlite3_errcode(e.conn);
        // The prepare failed, so a code that a caller could take for success must not be returned.
        return rc == SQLITE_OK || rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    }
    int rc = sqlite3_step(p);
    // Makes the kept statement ready for its next run; the result is the code of the step, not
    // that of the reset.
    sqlite3_reset(p);
    return rc;
}

// Called after a failed commit; the text returned is appended to the error message. It is empty
// when there was nothing to undo here.
std::string undo_failed_commit(int rc)
{
    Engine& e = eng();
    e.commit_unknown = false;
    // Only the shop file's log keeps a failed commit's frames.
    bool shop = std::any_of(e.dbs.begin(), e.dbs.end(),
                            [](const auto& d) { return !d->stored_as.empty(); });
    // The small transaction below needs autocommit: inside an open transaction its BEGIN would
    // fail. Callers therefore roll back first.
    if (!shop || rc != SQLITE_IOERR_FSYNC || !sqlite3_get_autocommit(e.conn))
        return {};
    // The next commit writes its frames where the failed one's begin (the
    // log's index still ends before them) and breaks their checksum chain.
    // The file's user version is a field nothing reads.
    int version = 0;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(e.conn, "PRAGMA main.user_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    // The new version always differs from the old: 7 becomes 8, and INT32_MAX becomes 0, as adding
    // 1 there would overflow.
    std::string sql = "BEGIN IMMEDIATE; PRAGMA main.user_version = " +
                      std::to_string(version == INT32_MAX ? 0 : version + 1) + "; COMMIT";
    int undone = exec(sql.c_str());
    if (undone != SQLITE_OK && !sqlite3_get_autocommit(e.conn))
        run_tx(TX_ROLLBACK);
    e.checkpoint_rc = SQLITE_OK;
    if (undone == SQLITE_OK)
        return "; nothing of it is stored";
    // Neither outcome can be promised now; commit_unknown() passes this on to the program.
    e.commit_unknown = true;
    return std::string("; it may be stored all the same: undoing it failed too (") +
           sqlite3_errstr(undone) + ")";
}

// For a change made by one statement without a Writer. The message is copied first, since the SQL
// run below replaces it. Outside a named transaction the statement was its own commit, so a failed
// one may have to be undone.
int16_t single_failed(int rc, const char* what)
{
    Engine& e = eng();
    std::string d = what;
    d += ": ";
    d += sqlite3_errmsg(e.conn);
    if (!e.tx)
        d += undo_failed_commit(rc);
    if (e.tx && sqlite3_get_autocommit(e.conn)) {
        // SQLite dropped the whole transaction (I/O error): keep one open,
        // marked failed, as a failed savepoint does.
        e.tx_failed = true;
        run_tx(TX_BEGIN);
        after_rollback();
    }
    return fail(map_sqlite(rc), d);
}

// Runs inside the transaction just before COMMIT, so that the sequences are stored together with
// the links that used them. Databases that counted nothing are passed over. Success is
// SQLITE_DONE, also when there was nothing to store.
int store_sequences()
{
    for (auto& d : eng().dbs) {
        if (!d->seq_dirty)
            continue;
        Use u(stmt(*d, SEQ_STORE));
        if (!u)
            return sqlite3_errcode(eng().conn);
        sqlite3_bind_int64(u, 1, d->seq);
        int rc = sqlite3_step(u);
        if (rc != SQLITE_DONE)
            return rc;
        d->seq_dirty = false;
    }
    return SQLITE_DONE;
}

// Makes dba the current record only when it is found. SQLITE_DONE means that there is no such
// record, and the old currency then stays as it was.
int load_current(Db& db, DbAddr dba)
{
    sqlite3_stmt* s = stmt(db, REC_GET);
    if (!s)
        return sqlite3_errcode(eng().conn);
    sqlite3_bind_int64(s, 1, dba);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        db.cur = dba;
        db.cur_type = sqlite3_column_int(s, 0);
        auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s, 1));
        set_image(db, p, static_cast<size_t>(sqlite3_column_bytes(s, 1)));
        rc = SQLITE_OK;
    }
    // The blob pointer ends with the reset, so set_image has to come before it.
    sqlite3_reset(s);
    return rc;
}

// After a rollback the counted sequences need no storing: the links that
// used them are gone, and counting on from the higher value is harmless.
void forget_sequences()
{
    for (auto& d : eng().dbs)
        d->seq_dirty = false;
}

// Takes the image from the row a statement still stands on, if there is one, and otherwise reads
// the record again by address. Column 1 is the data in both cases.
int fetch_image_slow(Db& db)
{
    if (db.image_row) {
        auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(db.image_row, 1));
        set_image(db, p, static_cast<size_t>(sqlite3_column_bytes(db.image_row, 1)));
        return SQLITE_OK;
    }
    int rc = load_current(db, db.cur);
    // The current record ought to exist, so finding no row is reported as damage and not as the
    // end of a search.
    return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
}

// The images in memory may show changes that are gone, so each current record is read again. One
// that was stored inside the undone transaction is no longer found, and its database is left
// without a current record (cur 0).
void after_rollback()
{
    for (auto& d : eng().dbs) {
        d->rolled_back = true;
        if (d->cur == 0)
            continue;
        if (load_current(*d, d->cur) != SQLITE_OK) {
            d->cur = 0;
            d->cur_type = 0;
            d->image_row = nullptr;
            d->image_gone = false;
        }
    }
}

// Opens the savepoint that makes one call all or nothing. Outside a named transaction SQLite lets
// the savepoint start a transaction of its own, and releasing it commits.
Writer::Writer()
{
    stop_walks();
    if (!eng().tx)
        eng().commit_unknown = false;
    int rc = run_tx(SP_BEGIN);
    if (rc != SQLITE_DONE) {
        // With no savepoint there is nothing to undo; done_ keeps the destructor, commit and abort
        // from running SQL for it, and rc_ keeps the reason.
        rc_ = rc;
        done_ = true;
    }
}

// A caller that returns early without commit() has its changes undone here.
Writer::~Writer()
{
    if (!done_)
        undo();
}

void Writer::undo()
{
    // Set first, so that the destructor does not undo a second time after commit() or an abort has
    // done so.
    done_ = true;
    Engine& e = eng();
    if (sqlite3_get_autocommit(e.conn)) {
        // SQLite has rolled the whole transaction back itself (I/O error, disk
        // full). A named transaction is then lost: keep one open, marked
        // failed, so that later calls of the posting cannot commit half of it.
        if (e.tx) {
            e.tx_failed = true;
            run_tx(TX_BEGIN);
        }
        after_rollback();
        return;
    }
    // In a named transaction only this call's changes go, and earlier ones stay. ROLLBACK TO
    // leaves the savepoint itself in place, so it is released as well; otherwise each failed call
    // would leave one more behind.
    if (e.tx) {
        run_tx(SP_ROLLBACK);
        run_tx(SP_RELEASE);
    } else {
        run_tx(TX_ROLLBACK);
    }
}

// Inside a named transaction the release only joins the changes to it, and tx_end decides their
// fate. Outside one the release is the real commit, with the disk errors that can bring.
int16_t Writer::commit()
{
    if (done_)
        return DONE;
    Engine& e = eng();
    int rc = run_tx(SP_RELEASE);
    if (rc == SQLITE_DONE) {
        done_ = true;
        return DONE;
    }
    // Copied before undo() runs SQL of its own. The undo must come before undo_failed_commit,
    // which acts only when no transaction is open.
    std::string msg = sqlite3_errmsg(e.conn);
    undo();
    if (!e.tx)
        msg += undo_failed_commit(rc);
    return fail(map_sqlite(rc), std::string("commit: ") + msg);
}

// For a refusal found by the engine itself, such as a bad argument; abort_sqlite is for a failed
// statement. Both undo first and then report, so the error callback runs after the changes are
// gone.
int16_t Writer::abort(int16_t status, const std::string& detail)
{
    if (!done_)
        undo();
    return fail(status, detail);
}

int16_t Writer::abort_sqlite(int rc, const char* what)
{
    std::string d = what;
    d += ": ";
    // Read before undo(), because a rollback that succeeds replaces the message.
    d += sqlite3_errmsg(eng().conn);
    if (!done_)
        undo();
    return fail(map_sqlite(rc), d);
}

}  // namespace detail

using namespace detail;

// Null turns the reports off.
void set_error_callback(ErrorCallback cb)
{
    g_callback = cb;
}

// Points into g_message, so the text is good only until the next failure; copy it to keep it.
const char* last_message()
{
    return g_message.c_str();
}

// Since "/" and "." are refused, a name cannot lead out of the directory or meet the shop file
// "tqshop.db". For tq9db, DBFPATH "data" gives "./data/tq9db", "/srv/db/" gives "/srv/db/tq9db",
// and unset or empty gives "./tq9db".
std::string database_path(const char* name)
{
    if (name == nullptr)
        return {};
    size_t n = std::strlen(name);
    if (n == 0 || n > 31)
        return {};
    for (size_t i = 0; i < n; ++i) {
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok)
            return {};
    }
    const char* dir = std::getenv("DBFPATH");
    std::string p = (dir && *dir) ? dir : ".";
    // SQLite takes a name beginning with "file:" as a URI; a relative path
    // led by "./" is always the plain file, the one that is locked.
    if (p[0] != '/' && p.compare(0, 2, "./") != 0 && p != ".")
        p = "./" + p;
    if (p.back() != '/')
        p += '/';
    p += name;
    if (p.size() > 1024)
        return {};
    return p;
}

// Opens all the named databases or none. Every file is locked before SQLite touches any; then come
// the connection, the look into the shop file, the attaching and the dictionary checks. From the
// first lock on, failures leave through open_fail, which closes all that was opened.
int16_t open(const char* names, const char* mode)
{
    Engine& e = eng();
    g_open_failure = {};
    if (mode == nullptr || std::strcmp(mode, "x") != 0)
        return fail(E_BAD_MODE,
                    std::string("mode '") + (mode ? mode : "") + "', only \"x\" is known");
    if (!e.dbs.empty())
        return fail(E_NOT_CLOSED, "close the open databases first");
    std::vector<std::string> list;
    {
        // The place in the list becomes the database number: "tq9db;tqXdb" gives 0 and 1. Null or
        // an empty string gives one empty name, as does a trailing ";", and database_path refuses
        // that below.
        std::string all = names ? names : "";
        size_t at = 0;
        while (true) {
            size_t semi = all.find(';', at);
            list.push_back(
                all.substr(at, semi == std::string::npos ? std::string::npos : semi - at));
            if (semi == std::string::npos)
                break;
            at = semi + 1;
        }
    }
    // Whether a database exists is for the shop file (or its own file) to
    // say: a lock file may be missing, as after a shop file was restored, and
    // is then made here.
    std::vector<bool> lock_made(list.size());
    bool shop = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& name = list[i];
        auto d = std::make_unique<Db>();
        d->name = name;
        d->path = database_path(name.c_str());
        if (d->path.empty())
            return open_fail(E_NAME, "database name '" + name + "' (1-31 of A-Z a-z 0-9 _ -)",
                             name);
        LockedFile f = lock_file(d->path);
        if (f.fd < 0)
            return open_fail(f.status, f.why, name);
        d->fd = f.fd;
        lock_made[i] = f.made;
        d->stored_as = stored_in_shop(d->fd, name);
        shop = shop || !d->stored_as.empty();
        d->image.reserve(4096);
        // Added as soon as it is locked, so that close_all releases the lock if a later name
        // fails.
        e.dbs.push_back(std::move(d));
    }
    // A database that is neither in the shop file nor a file of its own does
    // not exist; a lock file this open made for it goes again.
    auto missing = [&](size_t i) {
        // The whole open fails, so every lock file it made goes, not only that of database i. The
        // descriptors are still open here, so the locks are held during the unlink.
        for (size_t j = 0; j < e.dbs.size(); ++j)
            if (lock_made[j] && !e.dbs[j]->stored_as.empty())
                ::unlink(e.dbs[j]->path.c_str());
        const Db& d = *e.dbs[i];  // the arguments are made before open_fail closes it
        return open_fail(
            E_FILE_OPEN,
            d.path + ": no such database in " + shop_path() + " (make it with tqdb init)", d.name,
            true);
    };
    // Without this test the open below, which does not create files, would report only that the
    // shop file cannot be opened, and not which database is missing.
    if (shop && !file_exists(shop_path()))
        for (size_t i = 0; i < e.dbs.size(); ++i)
            if (!e.dbs[i]->stored_as.empty())
                return missing(i);
    // The shop file is main; databases that are files of their own are
    // attached to it (or the first of them is main when none is in the shop).
    bool main_taken = shop;
    // Numbers the attached files. One shop database and two files of their own give main, db1 and
    // db2; two files of their own without the shop give main and db1.
    int attached = 0;
    for (auto& d : e.dbs) {
        if (!d->stored_as.empty() || !main_taken)
            d->schema = "main";
        else
            d->schema = "db" + std::to_string(++attached);
        main_taken = true;
    }
    std::string main_path = shop ? shop_path() : e.dbs[0]->path;
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so only one thread at
    // a time may use the engine.
    int rc = sqlite3_open_v2(main_path.c_str(), &e.conn,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string m = e.conn ? sqlite3_errmsg(e.conn) : sqlite3_errstr(rc);
        return open_fail(map_sqlite(rc), main_path + ": " + m, e.dbs[0]->name);
    }
    // map_sqlite, undo_failed_commit and committed_anyway compare with extended codes such as
    // SQLITE_IOERR_FSYNC, which the steps return only with this set.
    sqlite3_extended_result_codes(e.conn, 1);
    exec("PRAGMA temp_store = MEMORY");
    rc = shop ? setup_shop_connection(e.conn) : exec("PRAGMA main.locking_mode = EXCLUSIVE");
    if (rc != SQLITE_OK)
        return open_fail(map_sqlite(rc), main_path + ": " + sqlite3_errmsg(e.conn), e.dbs[0]->name);
    for (size_t i = 0; i < e.dbs.size(); ++i) {
        Db& d = *e.dbs[i];
        if (d.stored_as.empty())
            continue;
        bool held = false;
        rc = shop_holds(e.conn, d.stored_as, &held);
        if (rc != SQLITE_OK)
            return open_fail(map_sqlite(rc), main_path + ": " + sqlite3_errmsg(e.conn), d.name);
        if (!held)
            return missing(i);
        // Its lock file says so again; the lock itself does not need it.
        char first;
        // Reading 0 bytes means that the lock file is empty; a file that already has content is
        // left alone.
        if (::pread(d.fd, &first, 1, 0) == 0)
            write_mark(d.fd, d.stored_as);
    }
    for (auto& d : e.dbs) {
        if (d->schema == "main")
            continue;
        sqlite3_stmt* st = nullptr;
        // The path is bound as a parameter, so quotes or spaces in it do no harm. The schema name
        // cannot be bound, but it is made above from "db" and a number.
        std::string sql = "ATTACH DATABASE ?1 AS " + d->schema;
        rc = sqlite3_prepare_v2(e.conn, sql.c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, d->path.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_OK)
            rc = exec(("PRAGMA " + d->schema + ".locking_mode = EXCLUSIVE").c_str());
        if (rc != SQLITE_OK) {
            std::string m = sqlite3_errmsg(e.conn);
            return open_fail(map_sqlite(rc), d->path + ": " + m, d->name);
        }
    }
    for (auto& d : e.dbs) {
        rc = SQLITE_OK;
        // Journal settings of a database in its own file; setup_shop_connection has dealt with the
        // shop file.
        if (d->stored_as.empty()) {
            std::string pragmas = "PRAGMA " + d->schema + ".journal_mode = DELETE; PRAGMA " +
                                  d->schema + ".synchronous = FULL";
            rc = exec(pragmas.c_str());
        }
        std::string dict_name, fp;
        if (rc == SQLITE_OK)
            rc = read_meta(*d, "dict", &dict_name);
        if (rc == SQLITE_ROW)
            rc = read_meta(*d, "fingerprint", &fp);
        if (rc != SQLITE_ROW) {
            std::string m = sqlite3_errmsg(e.conn);
            int16_t st = map_sqlite(rc);
            // A missing table, a missing row or a file that is not SQLite's all mean that this is
            // no database of the engine. Other errors, such as a failed read, keep their own
            // status.
            if (rc == SQLITE_ERROR || rc == SQLITE_DONE || (rc & 0xff) == SQLITE_NOTADB)
                st = E_DICTIONARY;
            return open_fail(st, d->path + ": not a database of this engine (" + m + ")", d->name);
        }
        // A file named after a registered dictionary must hold that database: a file tqXdb that
        // holds tq9db is refused. Under any other name the stored dictionary name decides, so a
        // copy of tq9db called copy1 opens with the dictionary tq9db.
        const DictInfo* own_dict = find_dict_info(d->name.c_str());
        if (own_dict && dict_name != d->name)
            return open_fail(E_DICTIONARY,
                             d->path + " holds database " + dict_name + ", not " + d->name,
                             d->name);
        const DictInfo* di = own_dict ? own_dict : find_dict_info(dict_name.c_str());
        if (!di)
            return open_fail(E_BAD_DB,
                             "no dictionary " + dict_name + " in this program for " + d->path,
                             d->name);
        if (di->fingerprint != fp) {
            // An older fingerprint is let in only if the dictionary lists it as stored earlier;
            // the stored keys are then brought into line before use.
            if (!di->stored_earlier(fp))
                return open_fail(E_DICTIONARY,
                                 d->path + " was made with another dictionary of " + dict_name,
                                 d->name);
            rc = skip_empty_texts(*d, *di);  // stored before a key skipped empty texts
            if (rc != SQLITE_OK)
                return open_fail(map_sqlite(rc), d->path + ": " + sqlite3_errstr(rc), d->name);
        }
        rc = read_seq(*d, &d->seq);
        if (rc != SQLITE_OK)
            return open_fail(map_sqlite(rc), d->path + ": " + sqlite3_errmsg(e.conn), d->name);
        d->dict = di;
        // One cursor slot for each set of the dictionary.
        d->setcur.resize(di->set_index.size());
    }
    // After SQLite has rolled back what the files' journals hold.
    remove_stale_super_journals(e.dbs);
    e.selected = 0;
    return result(DONE);
}

const OpenFailure& last_open_failure()
{
    return g_open_failure;
}

// An open transaction is rolled back, never committed. Closing when nothing is open is no error.
int16_t close()
{
    Engine& e = eng();
    stop_walks();
    if (e.conn && e.tx)
        run_tx(TX_ROLLBACK);
    close_all();
    return result(DONE);
}

int16_t select_db(int dbn)
{
    int16_t st;
    // CURRENT_DB would only select what is selected already, so it is refused as a mistake of the
    // caller.
    if (dbn == CURRENT_DB)
        return fail(E_BAD_DB, "select needs a database number");
    if (!db_for(dbn, &st))
        return st;
    eng().selected = dbn;
    return result(DONE);
}

int open_count()
{
    return static_cast<int>(eng().dbs.size());
}

// A number that is not open gives nullptr and no report: neither the status word nor the callback
// is touched. The text lives until the database is closed.
const char* db_name(int dbn)
{
    Engine& e = eng();
    if (dbn == CURRENT_DB)
        dbn = e.selected;
    if (dbn < 0 || static_cast<size_t>(dbn) >= e.dbs.size())
        return nullptr;
    return e.dbs[static_cast<size_t>(dbn)]->name.c_str();
}

const Dictionary* db_dictionary(int dbn)
{
    Engine& e = eng();
    if (dbn == CURRENT_DB)
        dbn = e.selected;
    if (dbn < 0 || static_cast<size_t>(dbn) >= e.dbs.size())
        return nullptr;
    return e.dbs[static_cast<size_t>(dbn)]->dict->def;
}

// Transactions do not nest. One covers all the open databases, as they share a connection. The
// name serves the messages; null counts as empty.
int16_t tx_begin(const char* name)
{
    Engine& e = eng();
    if (e.dbs.empty())
        return fail(E_NOT_OPEN, "no database open");
    if (e.tx)
        return fail(E_TX_ACTIVE, "transaction " + e.tx_name + " is open");
    stop_walks();
    int rc = run_tx(TX_BEGIN);
    if (rc != SQLITE_DONE)
        return sqlite_fail(rc, "begin");
    e.tx = true;
    e.tx_failed = false;
    e.commit_unknown = false;
    e.tx_name = name ? name : "";
    return result(DONE);
}

// Rolls the open transaction back and forgets what it changed.
static int16_t roll_back(Engine& e)
{
    run_tx(TX_ROLLBACK);
    // Cleared before the records are read again, so that the engine no longer counts itself inside
    // the transaction.
    e.tx = false;
    e.tx_failed = false;
    forget_sequences();
    after_rollback();
    return result(DONE);
}

// A failed COMMIT that is past its commit point: the directory sync after
// the super-journal's deletion (the only delete SQLite syncs) failed, and
// with the super-journal gone the files' journals are no longer hot.
static bool committed_anyway(int rc)
{
    return rc == SQLITE_IOERR_DIR_FSYNC && sqlite3_get_autocommit(eng().conn);
}

// A DONE result alone does not mean stored: if an earlier call failed, the transaction is rolled
// back and DONE is returned with *committed false. The reverse occurs too, an error status with
// *committed true. Callers have to look at *committed.
int16_t tx_end(bool* committed)
{
    Engine& e = eng();
    if (committed)
        *committed = false;
    if (!e.tx)
        return fail(E_TX_NONE, "end without a transaction");
    stop_walks();
    e.commit_unknown = false;
    if (e.tx_failed) {
        return roll_back(e);
    }
    // Cleared just before the commit, so that an error found in it afterwards belongs to this
    // commit.
    e.checkpoint_rc = SQLITE_OK;
    int rc = store_sequences();
    if (rc == SQLITE_DONE)
        rc = run_tx(TX_COMMIT);
    // The log holds the commit; copying it into the shop file failed.
    bool checkpoint_failed = rc == SQLITE_DONE && e.checkpoint_rc != SQLITE_OK;
    if (checkpoint_failed || committed_anyway(rc)) {
        if (checkpoint_failed)
            rc = e.checkpoint_rc;
        std::string m = checkpoint_failed ? sqlite3_errstr(rc) : sqlite3_errmsg(e.conn);
        // The transaction is over before fail() runs, so negative_result does not mark it failed.
        // *committed is true although the status is an error: the data is stored, and posting it
        // again would double it.
        e.tx = false;
        e.tx_failed = false;
        if (committed)
            *committed = true;
        return fail(
            map_sqlite(rc),
            "commit of " + e.tx_name + ": stored, but the disk reported an error afterwards: " + m);
    }
    if (rc != SQLITE_DONE) {
        std::string m = sqlite3_errmsg(e.conn);
        // SQLite may have ended the transaction itself; if not, it is rolled back here. Only then
        // can undo_failed_commit work, since it needs autocommit.
        if (!sqlite3_get_autocommit(e.conn))
            run_tx(TX_ROLLBACK);
        m += undo_failed_commit(rc);
        forget_sequences();
        e.tx = false;
        e.tx_failed = false;
        after_rollback();
        return fail(map_sqlite(rc), "commit of " + e.tx_name + ": " + m);
    }
    e.tx = false;
    if (committed)
        *committed = true;
    return result(DONE);
}

// Undoes the transaction in all the open databases; unlike tx_end it gives an error status only
// when none was open.
int16_t tx_abort()
{
    Engine& e = eng();
    if (!e.tx)
        return fail(E_TX_NONE, "abort without a transaction");
    stop_walks();
    return roll_back(e);
}

// Dooms the transaction without reporting an error: tx_end will roll it back. Outside a
// transaction it does nothing.
void tx_mark_failed()
{
    if (eng().tx)
        eng().tx_failed = true;
}

// True after a failed commit that could not be undone either, so that the data may or may not be
// stored. The next tx_begin, or a Writer outside a transaction, clears it, so ask right after the
// failure.
bool commit_unknown()
{
    return eng().commit_unknown;
}

bool tx_active()
{
    return eng().tx;
}
bool tx_failed()
{
    return eng().tx && eng().tx_failed;
}

}  // namespace engine
