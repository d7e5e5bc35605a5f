/*
 * Keeps an import's label addresses and its unresolved connections in a temporary SQLite database.
 * Labels go to one of two tables by their spelling, while the waiting connections share one table
 * in order of arrival. open() must succeed before labels or connections are stored or looked up.
 * Statements are prepared on first use and live until the destructor, and a running count of the
 * waiting rows saves queries when there are none.
 */
#include "tools/import_scratch.h"

#include <sqlite3.h>

namespace {

// A label as a dump writes it (a record address) goes in the integer table,
// where labels in file order are appended; any other word in the text table.
bool as_number(std::string_view label, int64_t* n)
{
    // A leading zero is refused so that 007 and 7 stay different labels; 0 alone passes. With at
    // most 18 digits v cannot overflow 64 bits.
    if (label.empty() || label.size() > 18 || (label[0] == '0' && label.size() > 1))
        return false;
    int64_t v = 0;
    for (char c : label) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *n = v;
    return true;
}

// Indexed by the enum of the class, so both must keep the same order.
const char* const SQL[] = {
    "INSERT INTO num (label, dba) VALUES (?1, ?2)",
    "INSERT INTO word (label, dba) VALUES (?1, ?2)",
    "SELECT dba FROM num WHERE label = ?1",
    "SELECT dba FROM word WHERE label = ?1",
    "INSERT INTO wait (label, setno, member, line) VALUES (?1, ?2, ?3, ?4)",
    "SELECT setno, member, line FROM wait WHERE label = ?1 ORDER BY seq",
    "DELETE FROM wait WHERE label = ?1",
    "SELECT setno, member, line, label FROM wait ORDER BY seq LIMIT 1",
};

// A label as text (the waiting table and the text table key it so).
void bind_label(sqlite3_stmt* s, int at, std::string_view label)
{
    // SQLITE_STATIC makes SQLite use the caller's bytes without a copy: the label must stay alive
    // until the statement has been stepped and reset.
    sqlite3_bind_blob(s, at, label.data(), static_cast<int>(label.size()), SQLITE_STATIC);
}

}  // namespace

ImportScratch::~ImportScratch()
{
    // Statements go first, as sqlite3_close refuses a connection that still has some. Finalizing a
    // null slot does nothing.
    for (sqlite3_stmt* s : st_)
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool ImportScratch::open()
{
    // An empty name: a private file in the temporary directory, removed on
    // close. Nothing of it needs to survive a crash: no journal, no sync,
    // and one transaction that is never committed.
    if (sqlite3_open_v2("", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    // The index on label and seq lets the rows of one label be read in arrival order without a
    // sort.
    return sqlite3_exec(db_,
                        "PRAGMA temp_store = FILE; PRAGMA journal_mode = OFF;"
                        "PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE;"
                        "CREATE TABLE num (label INTEGER PRIMARY KEY, dba INTEGER NOT NULL);"
                        "CREATE TABLE word (label BLOB PRIMARY KEY, dba INTEGER NOT NULL)"
                        " WITHOUT ROWID;"
                        "CREATE TABLE wait (seq INTEGER PRIMARY KEY, label NOT NULL,"
                        " setno INTEGER NOT NULL, member INTEGER NOT NULL, line INTEGER NOT NULL);"
                        "CREATE INDEX wait_label ON wait (label, seq);"
                        "BEGIN",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string ImportScratch::error() const
{
    // After a failed open the handle is null only when memory ran out, and then there is no
    // message to ask for.
    return std::string("scratch file: ") + (db_ ? sqlite3_errmsg(db_) : "out of memory");
}

sqlite3_stmt* ImportScratch::stmt(int which)
{
    // A failed preparation leaves the slot null, so callers test the result, and a later call
    // tries again.
    if (!st_[which])
        sqlite3_prepare_v3(db_, SQL[which], -1, SQLITE_PREPARE_PERSISTENT, &st_[which], nullptr);
    return st_[which];
}

// The statement of the label's table (as_number decides which), the label
// bound as its key.
sqlite3_stmt* ImportScratch::labelled(int num, int word, std::string_view label)
{
    int64_t n;
    bool is_number = as_number(label, &n);
    sqlite3_stmt* s = stmt(is_number ? num : word);
    if (!s)
        return nullptr;
    if (is_number)
        sqlite3_bind_int64(s, 1, n);
    else
        bind_label(s, 1, label);
    return s;
}

int ImportScratch::keep(std::string_view label, engine::DbAddr dba)
{
    // No lookup is made first: the primary key of the table refuses a label given before.
    sqlite3_stmt* s = labelled(KEEP_NUM, KEEP_WORD, label);
    if (!s)
        return -1;
    sqlite3_bind_int64(s, 2, dba);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc == SQLITE_DONE)
        return 1;
    // The low byte is the primary result code, so an extended constraint code is recognized too.
    return (rc & 0xff) == SQLITE_CONSTRAINT ? 0 : -1;
}

int ImportScratch::find(std::string_view label, engine::DbAddr* dba)
{
    sqlite3_stmt* s = labelled(FIND_NUM, FIND_WORD, label);
    if (!s)
        return -1;
    int rc = sqlite3_step(s);
    // Read before the reset, which ends the row.
    if (rc == SQLITE_ROW)
        *dba = static_cast<engine::DbAddr>(sqlite3_column_int64(s, 0));
    sqlite3_reset(s);
    return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
}

// The waiting table keys every label as text, numbers too.
bool ImportScratch::wait(std::string_view label, int32_t set, engine::DbAddr member, int line)
{
    sqlite3_stmt* s = stmt(WAIT);
    if (!s)
        return false;
    bind_label(s, 1, label);
    sqlite3_bind_int(s, 2, set);
    sqlite3_bind_int64(s, 3, member);
    sqlite3_bind_int(s, 4, line);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        return false;
    // Counted only once the row is stored, so that the count matches the table.
    ++waiting_;
    return true;
}

int ImportScratch::take_waiting(std::string_view label,
                                const std::function<bool(const Waiting&)>& take)
{
    sqlite3_stmt* s = stmt(WAITING);
    sqlite3_stmt* forget = stmt(FORGET);
    if (!s || !forget)
        return -1;
    bind_label(s, 1, label);
    Waiting w{0, 0, 0, std::string(label)};
    int rc;
    // The select is still open while take runs, so take must not call take_waiting, which uses the
    // same statement.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        w.set = sqlite3_column_int(s, 0);
        w.member = static_cast<engine::DbAddr>(sqlite3_column_int64(s, 1));
        w.line = sqlite3_column_int(s, 2);
        if (!take(w)) {
            // A refusal leaves the rows in place, those already handed over included, and the
            // count unchanged.
            sqlite3_reset(s);
            return 0;
        }
    }
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        return -1;
    bind_label(forget, 1, label);
    rc = sqlite3_step(forget);
    sqlite3_reset(forget);
    if (rc != SQLITE_DONE)
        return -1;
    // The delete may have removed several rows; sqlite3_changes gives their number.
    waiting_ -= sqlite3_changes(db_);
    return 1;
}

int ImportScratch::first_waiting(Waiting* w)
{
    if (waiting_ == 0)
        return 0;
    sqlite3_stmt* s = stmt(FIRST);
    if (!s)
        return -1;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        w->set = sqlite3_column_int(s, 0);
        w->member = static_cast<engine::DbAddr>(sqlite3_column_int64(s, 1));
        w->line = sqlite3_column_int(s, 2);
        // Copied here, because the column's memory is valid only until the reset.
        w->label.assign(static_cast<const char*>(sqlite3_column_blob(s, 3)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 3)));
    }
    sqlite3_reset(s);
    return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
}
