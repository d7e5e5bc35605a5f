// Record calls: create, read, rewrite, field access, currency by address,
// deletion and emptying a file.
#include <climits>
#include <cstring>

#include "engine/internal.h"
#include "engine/stmt_use.h"

namespace engine {
namespace detail {

// Runs one key statement (insert or delete) for every key of the record.
static int each_key(Db& db, const RecordInfo& r, DbAddr dba, const uint8_t* rec, Stmt which)
{
    // One buffer serves all keys. SQLITE_STATIC makes SQLite read it in place instead of copying,
    // so the bytes must stay unchanged until the step below has run.
    uint8_t buf[MAX_KEY];
    for (const KeyInfo* k : r.keys) {
        size_t n = encode_key_from_record(*k, rec, buf);
        // Insert and delete take this same test, so a delete with the stored image looks for just
        // those entries that the insert made.
        if (!has_entry(*k, n))
            continue;
        Use u(stmt(db, which));
        if (!u)
            return sqlite3_errcode(eng().conn);
        // KEY_INSERT and KEY_DELETE take the same parameters in the same order (key number, key
        // bytes, address), which is what lets one loop serve both.
        sqlite3_bind_int(u, 1, k->number);
        sqlite3_bind_blob(u, 2, buf, static_cast<int>(n), SQLITE_STATIC);
        sqlite3_bind_int64(u, 3, dba);
        // Stops at the first failure with the earlier keys already changed, so the caller has to
        // undo the whole call.
        int rc = sqlite3_step(u);
        if (rc != SQLITE_DONE)
            return rc;
    }
    return SQLITE_OK;
}

int insert_keys(Db& db, const RecordInfo& r, DbAddr dba, const uint8_t* rec)
{
    return each_key(db, r, dba, rec, KEY_INSERT);
}

// `rec` must be the image the keys were stored from: the entries are found by encoding its bytes
// again, so a newer image would miss the old ones.
int delete_keys(Db& db, const RecordInfo& r, DbAddr dba, const uint8_t* rec)
{
    return each_key(db, r, dba, rec, KEY_DELETE);
}

// Looks for another record that holds one of the unique values in `rec`. Returns 1 if there is
// one, 0 if not, and a negated SQLite code on failure, so SQLITE_BUSY (5) comes back as -5. `self`
// is the record's own address; fillnew passes 0 because the new record has none yet, and
// insert_record accepts only addresses above 0.
int unique_conflict(Db& db, const RecordInfo& r, DbAddr self, const uint8_t* rec)
{
    if (!r.has_unique)
        return 0;
    uint8_t buf[MAX_KEY];
    for (const KeyInfo* k : r.keys) {
        if (k->kind != KeyKind::Unique)
            continue;
        size_t n = encode_key_from_record(*k, rec, buf);
        // A value that gets no entry cannot collide with one, so any number of records may share
        // it.
        if (!has_entry(*k, n))
            continue;
        Use u(stmt(db, KEY_TAKEN));
        if (!u)
            return -sqlite3_errcode(eng().conn);
        sqlite3_bind_int(u, 1, k->number);
        sqlite3_bind_blob(u, 2, buf, static_cast<int>(n), SQLITE_STATIC);
        sqlite3_bind_int64(u, 3, self);
        int rc = sqlite3_step(u);
        if (rc == SQLITE_ROW)
            return 1;
        if (rc != SQLITE_DONE)
            return -rc;
    }
    return 0;
}

// Deletes the key entries and then the stored row. `rec` is the stored image, as for delete_keys.
// Set links are left alone, so disdel removes them beforehand and delete_record makes sure that
// there are none.
int remove_record(Db& db, const RecordInfo& r, DbAddr dba, const uint8_t* rec)
{
    int rc = delete_keys(db, r, dba, rec);
    if (rc != SQLITE_OK)
        return rc;
    Use u(stmt(db, REC_DELETE));
    if (!u)
        return sqlite3_errcode(eng().conn);
    sqlite3_bind_int64(u, 1, dba);
    rc = sqlite3_step(u);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Gives the member a new place in each sorted set whose sort fields changed. The stored order
// value is the encoded sort fields followed by 8 bytes that rank equal members; with a prefix of 4
// bytes it is 12 long, and only bytes 0 to 3 are replaced. The comparison is with the stored
// value, so the old image is not needed.
int resort_member(Db& db, const RecordInfo& r, DbAddr dba, const uint8_t* rec)
{
    uint8_t buf[MAX_KEY];
    for (const SetInfo* s : r.sorted_in) {
        // Copied out of the row because SQLite's blob pointer does not outlive the statement's
        // reset. The inner block also ends the read before the update of the same link starts.
        std::string ord;
        {
            Use u(stmt(db, SET_OF_MEMBER));
            if (!u)
                return sqlite3_errcode(eng().conn);
            sqlite3_bind_int64(u, 1, dba);
            sqlite3_bind_int(u, 2, s->def->number);
            int rc = sqlite3_step(u);
            // No row means the record is not connected in this set, so there is no place to
            // change.
            if (rc == SQLITE_DONE)
                continue;
            if (rc != SQLITE_ROW)
                return rc;
            ord.assign(static_cast<const char*>(sqlite3_column_blob(u, 1)),
                       static_cast<size_t>(sqlite3_column_bytes(u, 1)));
        }
        size_t n = encode_sort_prefix(*s, rec, buf);
        // The length has to match before the comparison and the copy below, since both rely on `n`
        // bytes of prefix and 8 more behind them.
        if (ord.size() != n + 8)
            return SQLITE_CORRUPT;
        if (std::memcmp(ord.data(), buf, n) == 0)
            continue;
        // compile() starts its width total for sort fields at 8, which leaves room in `buf` for
        // this tail.
        std::memcpy(buf + n, ord.data() + n, 8);  // keeps its place among equals
        Use u(stmt(db, SET_UPDATE_ORD));
        if (!u)
            return sqlite3_errcode(eng().conn);
        sqlite3_bind_int64(u, 1, dba);
        sqlite3_bind_int(u, 2, s->def->number);
        sqlite3_bind_blob(u, 3, buf, static_cast<int>(n + 8), SQLITE_STATIC);
        int rc = sqlite3_step(u);
        if (rc != SQLITE_DONE)
            return rc;
    }
    return SQLITE_OK;
}

namespace {

// Binds the address of a new record (REC_INSERT ?3): SQLite's choice, or
// after a rollback the next one after every address given.
void bind_new_address(sqlite3_stmt* s, const Db& db)
{
    // After a rollback SQLite could choose an address that the caller has already seen for another
    // record. With last_given 41 the new record gets 42. The sum is made in 64 bits, so the
    // highest DbAddr plus one does not overflow here and is refused by insert_record instead.
    if (db.rolled_back && db.last_given > 0)
        sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(db.last_given) + 1);
    else
        sqlite3_bind_null(s, 3);
}

// Stores the image of a new record; SQLITE_OK and *dba, an SQLite error,
// or SQLITE_RANGE (nothing stored) when the address would not fit a DbAddr.
int insert_record(Db& db, const RecordInfo& r, const uint8_t* rec, DbAddr* dba)
{
    Use u(stmt(db, REC_INSERT));
    if (!u)
        return sqlite3_errcode(eng().conn);
    sqlite3_bind_int(u, 1, r.def->type);
    sqlite3_bind_blob(u, 2, rec, static_cast<int>(r.def->size), SQLITE_STATIC);
    bind_new_address(u, db);
    int rc = sqlite3_step(u);
    if (rc != SQLITE_DONE)
        return rc;
    // The connection keeps only the rowid of its latest insert, so it is read before any other
    // statement can insert.
    sqlite3_int64 id = sqlite3_last_insert_rowid(eng().conn);
    // `*dba` is written only for an address that fits. fillnew relies on this: a `dba` still 0
    // tells it that there is no record to take out again.
    if (id > 0 && id <= INT32_MAX) {
        *dba = static_cast<DbAddr>(id);
        return SQLITE_OK;
    }
    // The insert is reset first so that it is no longer active when the row is deleted.
    sqlite3_reset(u);
    Use d(stmt(db, REC_DELETE));
    if (d) {
        sqlite3_bind_int64(d, 1, id);
        sqlite3_step(d);
    }
    // SQLITE_RANGE serves as a marker here: fillnew turns it into the message that the addresses
    // are used up.
    return SQLITE_RANGE;
}

// Replaces the current record's image by `rec` with its keys and sorted
// set places; 0, 3 or the failure status. Keys and set places that keep
// their values are neither checked nor rewritten, so a rewrite of other
// fields is one statement and needs no savepoint.
int16_t rewrite(Db& db, const RecordInfo& r, const uint8_t* rec, const char* what)
{
    // Points into db.image, so load_image must have run before, and the image may not be replaced
    // until the old keys have been dealt with.
    const uint8_t* old = db.image.data();
    uint8_t a[MAX_KEY], b[MAX_KEY];
    // Becomes true when a key or sort value differs between the two images. This first pass only
    // reads, so a duplicate is reported before anything has been written.
    bool moves = false;
    for (const KeyInfo* k : r.keys) {
        size_t na = encode_key_from_record(*k, old, a);
        size_t nb = encode_key_from_record(*k, rec, b);
        // The lengths are compared first, so memcmp reads only bytes that both encodings have
        // filled.
        if (na == nb && std::memcmp(a, b, na) == 0)
            continue;
        moves = true;
        // Only a changed value that will get an entry can newly collide.
        if (k->kind != KeyKind::Unique || !has_entry(*k, nb))
            continue;
        Use u(stmt(db, KEY_TAKEN));
        if (!u)
            return sqlite_fail(sqlite3_errcode(eng().conn), what);
        sqlite3_bind_int(u, 1, k->number);
        sqlite3_bind_blob(u, 2, b, static_cast<int>(nb), SQLITE_STATIC);
        // The record's own address goes along, as `self` does in unique_conflict.
        sqlite3_bind_int64(u, 3, db.cur);
        int rc = sqlite3_step(u);
        if (rc == SQLITE_ROW)
            return result(DUPLICATE);
        if (rc != SQLITE_DONE)
            return sqlite_fail(rc, what);
    }
    // One difference is enough to need the longer path, so the sort fields are not compared once a
    // key has moved.
    for (const SetInfo* s : r.sorted_in) {
        if (moves)
            break;
        size_t na = encode_sort_prefix(*s, old, a);
        size_t nb = encode_sort_prefix(*s, rec, b);
        moves = na != nb || std::memcmp(a, b, na) != 0;
    }
    if (!moves) {
        stop_walks();
        Use u(stmt(db, REC_UPDATE));
        if (!u)
            return sqlite_fail(sqlite3_errcode(eng().conn), what);
        sqlite3_bind_int64(u, 1, db.cur);
        sqlite3_bind_blob(u, 2, rec, static_cast<int>(r.def->size), SQLITE_STATIC);
        int rc = sqlite3_step(u);
        if (rc != SQLITE_DONE)
            return single_failed(rc, what);
        // The image in memory follows the store only after success; after a failed write it still
        // holds the old bytes.
        set_image(db, rec, r.def->size);
        return result(DONE);
    }
    // From here several statements must succeed or fail together, so each failure goes through the
    // Writer's abort.
    Writer w;
    if (!w.ok())
        return w.abort_sqlite(w.rc(), what);
    // The values are encoded again because `a` and `b` hold only the last one compared in the pass
    // above.
    for (const KeyInfo* k : r.keys) {
        size_t na = encode_key_from_record(*k, old, a);
        size_t nb = encode_key_from_record(*k, rec, b);
        if (na == nb && std::memcmp(a, b, na) == 0)
            continue;
        // The old and new entries are decided apart, since either may be missing. On a key that
        // skips empty texts, a change from empty to "A" only inserts, and a change from "A" to
        // empty only deletes.
        if (has_entry(*k, na)) {
            Use u(stmt(db, KEY_DELETE));
            if (!u)
                return w.abort_sqlite(sqlite3_errcode(eng().conn), what);
            sqlite3_bind_int(u, 1, k->number);
            sqlite3_bind_blob(u, 2, a, static_cast<int>(na), SQLITE_STATIC);
            sqlite3_bind_int64(u, 3, db.cur);
            int rc = sqlite3_step(u);
            if (rc != SQLITE_DONE)
                return w.abort_sqlite(rc, what);
        }
        if (!has_entry(*k, nb))
            continue;
        Use u(stmt(db, KEY_INSERT));
        if (!u)
            return w.abort_sqlite(sqlite3_errcode(eng().conn), what);
        sqlite3_bind_int(u, 1, k->number);
        sqlite3_bind_blob(u, 2, b, static_cast<int>(nb), SQLITE_STATIC);
        sqlite3_bind_int64(u, 3, db.cur);
        int rc = sqlite3_step(u);
        if (rc != SQLITE_DONE)
            return w.abort_sqlite(rc, what);
    }
    {
        Use u(stmt(db, REC_UPDATE));
        if (!u)
            return w.abort_sqlite(sqlite3_errcode(eng().conn), what);
        sqlite3_bind_int64(u, 1, db.cur);
        sqlite3_bind_blob(u, 2, rec, static_cast<int>(r.def->size), SQLITE_STATIC);
        int rc = sqlite3_step(u);
        if (rc != SQLITE_DONE)
            return w.abort_sqlite(rc, what);
    }
    if (!r.sorted_in.empty()) {
        // resort_member finds the sets whose sort fields really changed, so it may be called even
        // if only a key moved.
        int rc = resort_member(db, r, db.cur, rec);
        if (rc != SQLITE_OK)
            return w.abort_sqlite(rc, what);
    }
    int16_t st = w.commit();
    if (st != DONE)
        return st;
    set_image(db, rec, r.def->size);
    return result(DONE);
}

// Tells two cases apart: no record is current, or one is but its type is unknown to the
// dictionary, which is reported as corruption.
[[gnu::cold, gnu::noinline]] int16_t no_current(Db& db)
{
    if (db.cur == 0)
        return fail(E_NO_CURRENT, "no current record in " + db.name);
    return fail(E_CORRUPT, "record type " + std::to_string(db.cur_type) + " not in the dictionary");
}

// current() calls this only after the dictionary has resolved db.cur_type, so that lookup needs no
// null test. `rtype` comes from the caller and may be unknown; its number is then printed in place
// of a name.
[[gnu::cold, gnu::noinline]] int16_t other_type(Db& db, int32_t rtype)
{
    const RecordInfo* want = db.dict->record(rtype);
    return fail(E_NO_RECORD_TYPE, "record " + std::to_string(db.cur) + " in " + db.name + " is " +
                                      db.dict->record(db.cur_type)->def->name + ", not " +
                                      (want ? want->def->name : std::to_string(rtype)));
}

// The current record and its record description, or nullptr with the status
// set; with a type (not 0) only a current record of that type.
inline const RecordInfo* current(Db& db, int16_t* st, int32_t rtype = 0)
{
    const RecordInfo* r = db.cur ? db.dict->record(db.cur_type) : nullptr;
    if (!r) {
        *st = no_current(db);
        return nullptr;
    }
    if (rtype != 0 && rtype != db.cur_type) {
        *st = other_type(db, rtype);
        return nullptr;
    }
    return r;
}

// The current record's stored image in db.image, sized to its record; DONE or the failure.
int16_t load_image(Db& db, const RecordInfo& r, const char* what)
{
    if (int rc = fetch_image(db); rc != SQLITE_OK)
        return sqlite_fail(rc, what);
    // Makes the image match the dictionary's size, so a field's offset and width can be used
    // without another check. If 36 bytes are stored for a record of 40, bytes 36 to 39 become
    // zero; a longer image is cut.
    db.image.resize(r.def->size);
    return DONE;
}

// The data field `field` of the current record.
const FieldDef* current_field(Db& db, const RecordInfo& r, int32_t field, int16_t* st)
{
    // Compound keys have numbers like fields but no bytes of their own in the record, so they get
    // their own status instead of "unknown field".
    auto it = db.dict->fields.find(field);
    if (it == db.dict->fields.end()) {
        *st = db.dict->key(field)
                  ? fail(E_COMPOUND, "field " + std::to_string(field) + " is a compound key")
                  : fail(E_BAD_FIELD, "field " + std::to_string(field) + " in " + db.name);
        return nullptr;
    }
    // Comparing pointers is enough because the dictionary holds one RecordInfo per record type.
    if (db.dict->field_rec.at(field) != &r) {
        *st = fail(E_FIELD_NOT_IN_RECORD,
                   "field " + std::to_string(field) + " is not in record " + r.def->name);
        return nullptr;
    }
    return it->second;
}

// Drops each reference the currency and the set cursors hold to a deleted address. The delete
// calls run it only after their commit, so a failed delete leaves the currency as it was.
void forget_record(Db& db, DbAddr dba)
{
    if (db.cur == dba) {
        db.cur = 0;
        db.cur_type = 0;
        db.image_row = nullptr;
        db.image_gone = false;
    }
    for (auto& sc : db.setcur) {
        // Losing the owner ends the cursor's whole occurrence, position included. Losing only the
        // member, as tested further down, keeps the owner.
        if (sc.has_owner && sc.owner == dba) {
            sc.has_owner = false;
            sc.owner = 0;
            sc.has_pos = false;
        }
        if (sc.member == dba)
            sc.member = 0;
    }
}

// Runs one statement built as text, since a table name cannot be bound as a parameter. `b` is
// bound only when `two` is set, because the other statements have no ?2. On failure the Writer is
// already aborted, so the caller must return at once.
int16_t run(Writer& w, Db& db, const std::string& sql, int32_t a, int32_t b, bool two,
            const char* what)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(eng().conn, sql.c_str(), -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int(s, 1, a);
        if (two)
            sqlite3_bind_int(s, 2, b);
        rc = sqlite3_step(s);
    }
    // Finalizing a null pointer does nothing, so this also covers a failed prepare. `rc` keeps the
    // result of the step or the prepare.
    sqlite3_finalize(s);
    (void)db;
    if (rc != SQLITE_DONE)
        return w.abort_sqlite(rc, what);
    return DONE;
}

}  // namespace
}  // namespace detail

using namespace detail;

// Stores a new record and makes it current. `record` must hold as many bytes as the dictionary
// gives for the type. Unique values are checked before any write, so a duplicate leaves the store,
// the currency and the walks as they were.
int16_t fillnew(int32_t rtype, const void* record, int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    const RecordInfo* r = db->dict->record(rtype);
    if (!r)
        return fail(E_BAD_RECORD, "record type " + std::to_string(rtype) + " in " + db->name);
    auto* rec = static_cast<const uint8_t*>(record);
    int c = unique_conflict(*db, *r, 0, rec);
    if (c < 0)
        return sqlite_fail(-c, "fillnew");
    if (c > 0)
        return result(DUPLICATE);
    stop_walks();
    DbAddr dba = 0;
    if (eng().tx) {
        // No savepoint: a failure marks the transaction failed, so its end
        // rolls back whatever the call wrote; what SQLite kept of it is
        // taken out at once all the same.
        int rc = insert_record(*db, *r, rec, &dba);
        if (rc == SQLITE_OK)
            rc = insert_keys(*db, *r, dba, rec);
        // A nonzero `dba` means the image row went in and a key failed after it. Some errors make
        // SQLite roll back the whole transaction by itself; autocommit is then on again and
        // nothing is left to remove.
        if (rc != SQLITE_OK && dba && !sqlite3_get_autocommit(eng().conn))
            remove_record(*db, *r, dba, rec);
        if (rc == SQLITE_RANGE)
            return fail(E_SYSTEM, "database addresses used up in " + db->name);
        if (rc != SQLITE_OK)
            return single_failed(rc, "fillnew");
    } else {
        // With no transaction open, the Writer makes the image and its keys one unit. If it could
        // not start, its own code takes the place of the insert's result.
        Writer w;
        int rc = w.ok() ? insert_record(*db, *r, rec, &dba) : w.rc();
        if (rc == SQLITE_OK)
            rc = insert_keys(*db, *r, dba, rec);
        if (rc == SQLITE_RANGE)
            return w.abort(E_SYSTEM, "database addresses used up in " + db->name);
        if (rc != SQLITE_OK)
            return w.abort_sqlite(rc, "fillnew");
        if (st = w.commit(); st != DONE)
            return st;
    }
    // The currency changes only once the record is stored, so each failure above leaves the
    // previous record current.
    db->cur = dba;
    // Never goes down: with last_given at 50 and a new address of 48 it stays 50. bind_new_address
    // depends on this being the highest address handed out.
    db->last_given = dba > db->last_given ? dba : db->last_given;
    db->cur_type = rtype;
    set_image(*db, rec, r->def->size);
    return result(DONE);
}

// Copies the current record's image to the caller and writes exactly the record's size from the
// dictionary, so `record` must have that much room.
int16_t recread(void* record, int dbn, int32_t rtype)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    const RecordInfo* r = current(*db, &st, rtype);
    if (!r)
        return st;
    const void* p;
    size_t n;
    // SQLite's column pointer is valid only until the walk's statement steps or resets, so the
    // bytes are copied out below before anything else runs.
    if (db->image_row) {  // straight from the walk's row
        p = sqlite3_column_blob(db->image_row, 1);
        n = static_cast<size_t>(sqlite3_column_bytes(db->image_row, 1));
    } else {
        int rc = fetch_image(*db);
        if (rc != SQLITE_OK)
            return sqlite_fail(rc, "recread");
        p = db->image.data();
        n = db->image.size();
    }
    // A longer stored image is cut so that it cannot run past the caller's buffer; a shorter one
    // is filled up with zeros. With 30 bytes stored for a record of 32, the last two become 0.
    if (n > r->def->size)
        n = r->def->size;
    std::memcpy(record, p, n);
    if (n < r->def->size)
        std::memset(static_cast<uint8_t*>(record) + n, 0, r->def->size - n);
    return result(DONE);
}

int16_t recwrite(const void* record, int dbn, int32_t rtype)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    const RecordInfo* r = current(*db, &st, rtype);
    if (!r)
        return st;
    // The stored image has to be loaded first because rewrite() finds the changed keys by
    // comparing against it.
    if (st = load_image(*db, *r, "recwrite"); st != DONE)
        return st;
    return rewrite(*db, *r, static_cast<const uint8_t*>(record), "recwrite");
}

int16_t crread(int32_t field, void* value, int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    const RecordInfo* r = current(*db, &st);
    if (!r)
        return st;
    const FieldDef* f = current_field(*db, *r, field, &st);
    if (!f)
        return st;
    if (st = load_image(*db, *r, "crread"); st != DONE)
        return st;
    // Copies the field's raw bytes with no conversion and adds no terminator to a text. `value`
    // needs room for the field's full width.
    std::memcpy(value, db->image.data() + f->offset, f->width);
    return result(DONE);
}

int16_t crwrite(int32_t field, const void* value, int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    const RecordInfo* r = current(*db, &st);
    if (!r)
        return st;
    const FieldDef* f = current_field(*db, *r, field, &st);
    if (!f)
        return st;
    if (st = load_image(*db, *r, "crwrite"); st != DONE)
        return st;
    // Records of up to 4096 bytes are built on the stack, which saves an allocation per field
    // write; larger ones use the vector.
    uint8_t stack[4096];
    std::vector<uint8_t> heap;
    uint8_t* rec = stack;
    if (r->def->size > sizeof stack) {
        heap.resize(r->def->size);
        rec = heap.data();
    }
    // The change is made in a copy because rewrite() still needs the old image in db.image. For a
    // field at offset 8 with width 4, only bytes 8 to 11 of the copy differ.
    std::memcpy(rec, db->image.data(), r->def->size);
    std::memcpy(rec + f->offset, value, f->width);
    return rewrite(*db, *r, rec, "crwrite");
}

int16_t crget(DbAddr* dba, int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    if (db->cur == 0) {
        // `dba` may be null when the caller wants only the status. Otherwise it gets 0 here, so no
        // old address is left in it.
        if (dba)
            *dba = 0;
        return fail(E_NO_CURRENT, "no current record in " + db->name);
    }
    if (dba)
        *dba = db->cur;
    return result(DONE);
}

int16_t crset(const DbAddr* dba, int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    // A null pointer counts as address 0 and is refused like any other address below 1.
    DbAddr a = dba ? *dba : 0;
    if (a <= 0)
        return fail(E_BAD_ADDRESS, "address " + std::to_string(a));
    // Back to the member a walk stands on (a list's line after its sale).
    if (current_from_walk(*db, a))
        return result(DONE);
    int rc = load_current(*db, a);
    // SQLITE_DONE from load_current means that no row has this address, which is the caller's
    // mistake and not a database failure.
    if (rc == SQLITE_DONE)
        return fail(E_BAD_ADDRESS, "no record at " + std::to_string(a) + " in " + db->name);
    if (rc != SQLITE_OK)
        return sqlite_fail(rc, "crset");
    return result(DONE);
}

int16_t crtype(int32_t* rtype, int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    if (db->cur == 0)
        return fail(E_NO_CURRENT, "no current record in " + db->name);
    // Reached only with a current record, so on failure `*rtype` keeps its old value, unlike the
    // address in crget.
    if (rtype)
        *rtype = db->cur_type;
    return result(DONE);
}

// Deletes the current record even if it is connected in sets: first its own memberships, then the
// links of the sets it owns, then its keys and image. The records that were its members are not
// deleted.
int16_t disdel(int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    const RecordInfo* r = current(*db, &st);
    if (!r)
        return st;
    // Loaded before the delete because the key entries can only be found from the stored image.
    if (st = load_image(*db, *r, "disdel"); st != DONE)
        return st;
    DbAddr dba = db->cur;
    Writer w;
    if (!w.ok())
        return w.abort_sqlite(w.rc(), "disdel");
    for (const SetInfo* s : r->member_of) {
        Use u(stmt(*db, SET_DELETE_MEMBER));
        if (!u)
            return w.abort_sqlite(sqlite3_errcode(eng().conn), "disdel");
        sqlite3_bind_int64(u, 1, dba);
        sqlite3_bind_int(u, 2, s->def->number);
        int rc = sqlite3_step(u);
        if (rc != SQLITE_DONE)
            return w.abort_sqlite(rc, "disdel");
    }
    for (const SetInfo* s : r->owns) {
        Use u(stmt(*db, SET_DELETE_OWNER));
        if (!u)
            return w.abort_sqlite(sqlite3_errcode(eng().conn), "disdel");
        sqlite3_bind_int(u, 1, s->def->number);
        sqlite3_bind_int64(u, 2, dba);
        int rc = sqlite3_step(u);
        if (rc != SQLITE_DONE)
            return w.abort_sqlite(rc, "disdel");
    }
    int rc = remove_record(*db, *r, dba, db->image.data());
    if (rc != SQLITE_OK)
        return w.abort_sqlite(rc, "disdel");
    st = w.commit();
    if (st != DONE)
        return st;
    // Done after the commit, with the address saved above, so an aborted delete keeps its current
    // record and set positions.
    forget_record(*db, dba);
    return result(DONE);
}

// Deletes the current record only if it stands alone. Where disdel would cut the links, this call
// refuses with E_OWNS_MEMBERS or E_IS_MEMBER.
int16_t delete_record(int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    const RecordInfo* r = current(*db, &st);
    if (!r)
        return st;
    if (st = load_image(*db, *r, "delete"); st != DONE)
        return st;
    DbAddr dba = db->cur;
    // Both checks run before the Writer starts, so a refusal has nothing to undo. The first set
    // found with a link decides the message.
    for (const SetInfo* s : r->owns) {
        Use u(stmt(*db, SET_ANY_MEMBER));
        if (!u)
            return sqlite_fail(sqlite3_errcode(eng().conn), "delete");
        sqlite3_bind_int(u, 1, s->def->number);
        sqlite3_bind_int64(u, 2, dba);
        int rc = sqlite3_step(u);
        if (rc == SQLITE_ROW)
            return fail(E_OWNS_MEMBERS, std::string("owner of members in ") + s->def->name);
        if (rc != SQLITE_DONE)
            return sqlite_fail(rc, "delete");
    }
    for (const SetInfo* s : r->member_of) {
        Use u(stmt(*db, SET_OF_MEMBER));
        if (!u)
            return sqlite_fail(sqlite3_errcode(eng().conn), "delete");
        sqlite3_bind_int64(u, 1, dba);
        sqlite3_bind_int(u, 2, s->def->number);
        int rc = sqlite3_step(u);
        if (rc == SQLITE_ROW)
            return fail(E_IS_MEMBER, std::string("member of ") + s->def->name);
        if (rc != SQLITE_DONE)
            return sqlite_fail(rc, "delete");
    }
    Writer w;
    if (!w.ok())
        return w.abort_sqlite(w.rc(), "delete");
    int rc = remove_record(*db, *r, dba, db->image.data());
    if (rc != SQLITE_OK)
        return w.abort_sqlite(rc, "delete");
    st = w.commit();
    if (st != DONE)
        return st;
    forget_record(*db, dba);
    return result(DONE);
}

// Empties one file of the dictionary. For a key file only the entries of its keys go and the
// records stay; for a data file the records of its types go together with their keys and set
// links.
int16_t initfile(int16_t file, int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    auto it = db->dict->files.find(file);
    if (it == db->dict->files.end())
        return fail(E_BAD_FILE, "file " + std::to_string(file) + " of " + db->name);
    const FileDef& f = *it->second;
    Writer w;
    if (!w.ok())
        return w.abort_sqlite(w.rc(), "initfile");
    // Stays empty for a key file, so the currency is not reset below: its records still exist.
    std::vector<int32_t> types;
    if (f.kind == FileKind::Keys) {
        for (int32_t k : f.items)
            if (run(w, *db, "DELETE FROM " + db->table("nw_key") + " WHERE kfield = ?1", k, 0,
                    false, "initfile") != DONE)
                return status_word;
    } else {
        for (int32_t t : f.items) {
            const RecordInfo* r = db->dict->record(t);
            types.push_back(t);
            for (const KeyInfo* k : r->keys)
                if (run(w, *db, "DELETE FROM " + db->table("nw_key") + " WHERE kfield = ?1",
                        k->number, 0, false, "initfile") != DONE)
                    return status_word;
            // A set has a single owner type, so once all those owners go, every link of the set
            // can go by its number alone.
            for (const SetInfo* s : r->owns)
                if (run(w, *db, "DELETE FROM " + db->table("nw_set") + " WHERE setno = ?1",
                        s->def->number, 0, false, "initfile") != DONE)
                    return status_word;
            // A set may also have members of other types, so only links from records of this type
            // are removed. The subquery reads the record table, so this must run before the
            // records are deleted.
            for (const SetInfo* s : r->member_of)
                if (run(w, *db,
                        "DELETE FROM " + db->table("nw_set") +
                            " WHERE setno = ?1 AND member IN (SELECT dba FROM " +
                            db->table("nw_rec") + " WHERE rtype = ?2)",
                        s->def->number, t, true, "initfile") != DONE)
                    return status_word;
            if (run(w, *db, "DELETE FROM " + db->table("nw_rec") + " WHERE rtype = ?1", t, 0, false,
                    "initfile") != DONE)
                return status_word;
        }
    }
    st = w.commit();
    if (st != DONE)
        return st;
    // Currency and cursors are reset only after the commit, since an aborted call leaves the
    // records in place.
    for (int32_t t : types) {
        if (db->cur_type == t) {
            db->cur = 0;
            db->cur_type = 0;
            db->image_row = nullptr;
            db->image_gone = false;
        }
        const RecordInfo* r = db->dict->record(t);
        for (const SetInfo* s : r->owns) {
            // Set numbers are 20000 + n and the cursors are indexed by n, so set 20003 uses
            // setcur[3].
            SetCursor& sc = db->setcur[static_cast<size_t>(s->def->number - 20000)];
            sc.has_owner = false;
            sc.owner = 0;
            sc.member = 0;
            sc.has_pos = false;
        }
        // Only the member is cleared; the owner may be of a type that was not emptied.
        for (const SetInfo* s : r->member_of)
            db->setcur[static_cast<size_t>(s->def->number - 20000)].member = 0;
    }
    return result(DONE);
}

}  // namespace engine
