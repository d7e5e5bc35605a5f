// Inside of the engine: the compiled dictionaries, the state of the open
// databases and the helpers the calls share. Not for use outside engine/.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/db.h"

namespace engine::detail {

inline constexpr size_t MAX_KEY = 1024;  // bytes of one encoded key value

// Runs sql on connection c, its rows unread; an SQLite result.
inline int exec(sqlite3* c, const std::string& sql)
{
    return sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr);
}

inline bool file_exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

struct RecordInfo;
struct SetInfo;
struct Db;

struct KeyInfo {
    int32_t number = 0;
    KeyKind kind = KeyKind::None;
    const RecordInfo* rec = nullptr;
    std::vector<const FieldDef*> parts;  // one for a simple key
    bool compound = false;
    bool skips_empty = false;  // UniqueNonEmpty (kind is then Unique)
};

// Whether a record whose value in key k encodes to n bytes has an entry
// there: a key that skips empty texts has none for one.
inline bool has_entry(const KeyInfo& k, size_t n)
{
    return n != 0 || !k.skips_empty;
}

struct RecordInfo {
    const RecordDef* def = nullptr;
    std::vector<const KeyInfo*> keys;  // every key of the record
    bool has_unique = false;
    std::vector<const SetInfo*> owns;       // sets this type owns
    std::vector<const SetInfo*> member_of;  // sets this type can be a member of
    std::vector<const SetInfo*> sorted_in;  // sorted sets among member_of
};

struct SetInfo {
    const SetDef* def = nullptr;
    bool system = false;
    std::vector<const FieldDef*> sort;  // Sorted: fields of the member type
};

struct DictInfo {
    const Dictionary* def = nullptr;
    std::string fingerprint;
    // The fingerprint it had while its UniqueNonEmpty keys were Unique ones
    // (empty without such keys): a database stored so still has entries for
    // empty texts, which its open removes (skip_empty_texts).
    std::string earlier_fingerprint;
    bool stored_earlier(const std::string& fp) const
    {
        return !earlier_fingerprint.empty() && fp == earlier_fingerprint;
    }
    std::unordered_map<int32_t, std::unique_ptr<RecordInfo>> records;
    std::unordered_map<int32_t, const FieldDef*> fields;  // data fields
    std::unordered_map<int32_t, const RecordInfo*> field_rec;
    std::unordered_map<int32_t, std::unique_ptr<KeyInfo>> keys;  // simple and compound
    std::unordered_map<int32_t, std::unique_ptr<SetInfo>> sets;
    std::unordered_map<int32_t, const FileDef*> files;
    std::unordered_map<std::string, const RecordInfo*> record_by_name;
    std::unordered_map<std::string, const SetInfo*> set_by_name;

    // Direct tables by record index (type - 10000) and set index (number - 20000).
    std::vector<const RecordInfo*> rec_index;
    std::vector<const SetInfo*> set_index;

    const RecordInfo* record(int32_t type) const
    {
        uint32_t i = static_cast<uint32_t>(type - 10000);
        return i < rec_index.size() ? rec_index[i] : nullptr;
    }
    const SetInfo* set(int32_t number) const
    {
        uint32_t i = static_cast<uint32_t>(number - 20000);
        return i < set_index.size() ? set_index[i] : nullptr;
    }
    const KeyInfo* key(int32_t number) const
    {
        auto it = keys.find(number);
        return it == keys.end() ? nullptr : it->second.get();
    }
};

const DictInfo* find_dict_info(const char* name);
const DictInfo* dict_info_of(const Dictionary* d);

// Brings a database stored with di's earlier fingerprint to di: removes
// the entries of empty texts of the keys that now skip them and stores the
// fingerprint, all or nothing. An SQLite result.
int skip_empty_texts(Db& db, const DictInfo& di);

// Encoded key values: byte strings whose memcmp order is the key order.
size_t encode_key_from_record(const KeyInfo& k, const uint8_t* rec, uint8_t* out);
size_t encode_key_from_value(const KeyInfo& k, const uint8_t* value, uint8_t* out);
size_t encode_sort_prefix(const SetInfo& s, const uint8_t* rec, uint8_t* out);

enum Stmt {
    KEY_GE,
    KEY_AFTER,
    KEY_BEFORE,
    KEY_LT,
    KEY_FIRST,
    KEY_LAST,
    KEY_TAKEN,
    KEY_INSERT,
    KEY_DELETE,
    REC_GET,
    REC_INSERT,
    REC_UPDATE,
    REC_DELETE,
    REC_SCAN,
    REC_SCAN_TYPE,
    SET_OF_MEMBER,
    SET_OWNER_OF_MEMBER,
    SET_INSERT,
    SET_DELETE_MEMBER,
    SET_MEMBERSHIPS,
    SET_ANY_MEMBER,
    SET_DELETE_OWNER,
    SET_UPDATE_ORD,
    SEQ_STORE,
    STMT_COUNT
};

struct KeyCursor {
    enum State : uint8_t { None, On, Gap } state = None;
    std::string kval;
    DbAddr dba = 0;
};

struct SetCursor {
    bool has_owner = false;
    DbAddr owner = 0;
    DbAddr member = 0;  // 0: none
    bool has_pos = false;
    std::string ord;
    // A walk of this set keeps its statement stepping (live) while nothing
    // changes, so that the next member costs one step instead of a seek.
    // After a step the position is given by `member` (by_member); its order
    // value is looked up only when needed: when the walk must seek again or
    // before anything changes the database. A cursor live or by_member is in
    // Engine::live.
    sqlite3_stmt* walk = nullptr;  // `plain` or `joined`, the one stepping
    sqlite3_stmt* plain = nullptr;
    Db* db = nullptr;
    int32_t setno = 0;
    bool live = false;
    bool by_member = false;
    // A walk whose members are asked for their owner in another set, row
    // after row (findco), reads each member's link and owner in its own step
    // (`joined`, for `joined_set`) instead of a look-up a member; after rows
    // without it goes back to `plain`. co_rows counts the latest rows asked
    // for co_set (> 0) or not (< 0).
    sqlite3_stmt* joined = nullptr;
    int32_t joined_set = 0;
    bool joined_on = false;
    int32_t co_set = 0;
    int co_rows = 0;
    bool co_asked = false;  // on the current row
};

struct Db {
    std::string name;
    std::string schema;  // "main", "db1", ...
    std::string path;    // its own file, or the lock file of a database in the shop file
    // In the shop file: the name its tables carry ("NAME.nw_rec"); empty
    // for a database that is its own file (tables "nw_rec").
    std::string stored_as;
    std::string table(const char* base) const;  // qualified name of a table
    int fd = -1;                                // holds the exclusive lock
    const DictInfo* dict = nullptr;
    DbAddr cur = 0;
    int32_t cur_type = 0;
    // The set order sequence (nw_meta 'seq'). Inside a transaction it is
    // counted here and stored once before the commit.
    int64_t seq = 0;
    bool seq_dirty = false;
    // A rollback also takes back SQLite's address sequence: once one has
    // happened, new records are given addresses after the highest one this
    // open gave, so that an address a program still holds never comes back
    // for another record.
    DbAddr last_given = 0;
    bool rolled_back = false;
    std::vector<uint8_t> image;  // the current record as stored
    // During a set walk the image is column 1 of the walk's row (image_row)
    // and `image` is copied only when a call needs it; after the walk's end
    // it is read again from the file when needed (image_gone).
    sqlite3_stmt* image_row = nullptr;
    bool image_gone = false;
    std::unordered_map<int32_t, KeyCursor> keycur;
    std::vector<SetCursor> setcur;  // by set index (number - 20000); never resized while open
    sqlite3_stmt* st[STMT_COUNT] = {};
};

enum TxStmt { TX_BEGIN, TX_COMMIT, TX_ROLLBACK, SP_BEGIN, SP_RELEASE, SP_ROLLBACK, TX_STMT_COUNT };

struct Engine {
    sqlite3* conn = nullptr;
    std::vector<std::unique_ptr<Db>> dbs;
    int selected = 0;
    bool tx = false;
    bool tx_failed = false;
    std::string tx_name;
    sqlite3_stmt* txs[TX_STMT_COUNT] = {};
    std::vector<SetCursor*> live;   // set walks stepping or positioned by their member
    int checkpoint_rc = SQLITE_OK;  // a failed copy of the shop file's log since the last commit
    bool commit_unknown = false;    // the last failed commit may be stored after all
};

// The file NAME at path opened and locked as the exclusive open locks it,
// made (empty) when there is none. fd -1: status and why say why not; a
// file made here is then removed again.
struct LockedFile {
    int fd = -1;
    bool made = false;
    int16_t status = DONE;
    std::string why;
};
LockedFile lock_file(const std::string& path);

// The shop file (shop.cpp). What the file NAME (open as fd) of database
// `name` is: a lock file (empty, or naming its tables) gives the name of its
// tables in the shop file; a database of its own (or any other file) empty.
std::string stored_in_shop(int fd, const std::string& name);
// Whether the shop file (main of c) holds a table of database `name`; an
// SQLite result. Only this says that a database in the shop file exists.
int shop_holds(sqlite3* c, const std::string& name, bool* held);
// Pragmas and the log checkpoint of a connection whose main is the shop file.
int setup_shop_connection(sqlite3* c);
// Makes the tables of a database (in the shop file under `name`; its own
// file's when empty) and its meta rows; an SQLite result (an error when one
// of them is there: nothing is made over).
int create_tables(sqlite3* c, const std::string& name, const DictInfo& di);
std::string mark_text(const std::string& name);    // the lock file's text
bool write_mark(int fd, const std::string& name);  // writes it over the file, syncs

// Removes the super-journals of the directory that nothing can need any
// more (super_journal.cpp); `ours` are the databases this open has locked.
int remove_stale_super_journals(const std::vector<std::unique_ptr<Db>>& ours);

// Makes record dba current from the row of a live walk standing on it, as
// load_current would; false when no walk stands on it.
bool current_from_walk(Db& db, DbAddr dba);

// Stops every set walk and fixes its position as an order value: before
// any write and transaction change.
void stop_walks_now();
inline constinit Engine g_engine;
inline Engine& eng()
{
    return g_engine;
}
inline void stop_walks()
{
    if (!g_engine.live.empty())
        stop_walks_now();
}

// Sets the status word; negative statuses also go to the callback.
int16_t negative_result(int16_t status);
inline int16_t result(int16_t status)
{
    if (status < 0)
        return negative_result(status);
    status_word = status;
    return status;
}
int16_t fail(int16_t status, const std::string& detail);
int16_t sqlite_fail(int rc, const char* what);  // maps an SQLite code
int16_t map_sqlite(int rc);

// The database for a call, or nullptr with the status already set.
Db* db_for_slow(int dbn, int16_t* status);
inline Db* db_for(int dbn, int16_t* status)
{
    size_t i = static_cast<size_t>(dbn == CURRENT_DB ? g_engine.selected : dbn);
    if (i < g_engine.dbs.size())
        return g_engine.dbs[i].get();
    return db_for_slow(dbn, status);
}
// SQL text with every "@.nw_TABLE" replaced by the database's table.
std::string sql_for(const Db& db, const std::string& text);
sqlite3_stmt* prepare_stmt(Db& db, Stmt s);
inline sqlite3_stmt* stmt(Db& db, Stmt s)
{
    return db.st[s] ? db.st[s] : prepare_stmt(db, s);
}
// BEGIN IMMEDIATE, COMMIT, ROLLBACK and the call savepoint, prepared once.
// Returns the SQLite result of running it (SQLITE_DONE on success).
int run_tx(TxStmt s);

// A write of one SQL statement needs no savepoint: SQLite undoes a failed
// statement by itself (or the whole transaction on an I/O error). Reports
// such a failure as the Writer does and returns its status.
int16_t single_failed(int rc, const char* what);
// After a commit that failed (rc) and that SQLite has rolled back: when the
// sync of the shop file's log failed, the commit's frames are whole in the
// log, and the open after a kill or crash would replay them. They are
// overwritten by a commit of the engine's own, so that nothing of them is
// found whatever happens next. Sets commit_unknown when even that failed;
// returns the words for the failure's message.
std::string undo_failed_commit(int rc);
// Stores the counted set sequences of the open databases (before a commit).
int store_sequences();

// A writing call of several statements runs inside a savepoint; a failure
// undoes all of it.
class Writer {
 public:
    Writer();
    ~Writer();
    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }
    int16_t commit();                                          // 0 or the failure status
    int16_t abort(int16_t status, const std::string& detail);  // undo, report
    int16_t abort_sqlite(int rc, const char* what);
    void cancel()
    {  // undo without a report
        if (!done_)
            undo();
    }

 private:
    void undo();
    int rc_ = SQLITE_OK;
    bool done_ = false;
};

// Loads record dba into the currency of db (current record and image).
// SQLITE_DONE when there is no such record.
int load_current(Db& db, DbAddr dba);

inline void set_image(Db& db, const uint8_t* p, size_t n)
{
    db.image.assign(p, p + n);
    db.image_row = nullptr;
    db.image_gone = false;
}
// Makes db.image hold the current record's image; SQLITE_OK or an error.
int fetch_image_slow(Db& db);
inline int fetch_image(Db& db)
{
    return db.image_row || db.image_gone ? fetch_image_slow(db) : SQLITE_OK;
}

// Store helpers used inside a Writer.
int insert_keys(Db& db, const RecordInfo& r, DbAddr dba, const uint8_t* rec);
int delete_keys(Db& db, const RecordInfo& r, DbAddr dba, const uint8_t* rec);
// 0 free, 1 taken by another record, or -SQLite code
int unique_conflict(Db& db, const RecordInfo& r, DbAddr self, const uint8_t* rec);
int remove_record(Db& db, const RecordInfo& r, DbAddr dba, const uint8_t* rec);
int resort_member(Db& db, const RecordInfo& r, DbAddr dba, const uint8_t* rec);

void after_rollback();  // currency checks after a transaction was undone

}  // namespace engine::detail
