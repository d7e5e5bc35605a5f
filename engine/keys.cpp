// Key calls. Each key field has a cursor that is a value (key, address) or
// a gap before a searched value, so it survives deletion and rewriting of
// the record it stood on. Also the step that brings a database stored
// before a key skipped empty texts to that key.
#include <cstring>

#include "engine/internal.h"
#include "engine/stmt_use.h"

namespace engine {
namespace detail {
namespace {

enum class Op { Find, First, Last, Next, Prev };

// The shared body of the five key calls: op and the field's cursor choose the statement, and one
// step of it finds the entry. Only a hit changes the current record; a miss or an error leaves it
// as it was.
int16_t key_call(Op op, int32_t field, const void* value, int dbn)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    const KeyInfo* k = db->dict->key(field);
    if (!k) {
        // A data field without a key and a number unknown to the dictionary get different
        // statuses.
        if (db->dict->fields.count(field))
            return fail(E_NOT_KEY, "field " + std::to_string(field) + " is no key");
        return fail(E_BAD_FIELD, "field " + std::to_string(field) + " in " + db->name);
    }
    if (op == Op::Find && value == nullptr)
        return fail(E_KEY_REQUIRED, "keyfind without a value");
    // The first use of a field creates its cursor in state None, from which keynext starts at the
    // first entry and keyprev at the last.
    KeyCursor& c = db->keycur[field];
    uint8_t buf[MAX_KEY];
    size_t n = 0;
    Stmt which = KEY_FIRST;
    switch (op) {
    case Op::Find:
        n = encode_key_from_value(*k, static_cast<const uint8_t*>(value), buf);
        which = KEY_GE;
        break;
    case Op::First: which = KEY_FIRST; break;
    case Op::Last: which = KEY_LAST; break;
    // A gap lies just before its value, so the entry at or after it is next. With keys A and C, a
    // keyfind of B misses; keynext then gives C, keyprev A.
    case Op::Next:
        which = c.state == KeyCursor::On    ? KEY_AFTER
                : c.state == KeyCursor::Gap ? KEY_GE
                                            : KEY_FIRST;
        break;
    case Op::Prev:
        which = c.state == KeyCursor::On    ? KEY_BEFORE
                : c.state == KeyCursor::Gap ? KEY_LT
                                            : KEY_LAST;
        break;
    }
    Use u(stmt(*db, which));
    if (!u)
        return sqlite_fail(sqlite3_errcode(eng().conn), "key");
    sqlite3_bind_int(u, 1, field);
    if (op == Op::Find) {
        sqlite3_bind_blob(u, 2, buf, static_cast<int>(n), SQLITE_STATIC);
    } else if (which != KEY_FIRST && which != KEY_LAST) {
        sqlite3_bind_blob(u, 2, c.kval.data(), static_cast<int>(c.kval.size()), SQLITE_STATIC);
        // Among equal key values the address tells the entries apart; a gap has no address.
        if (c.state == KeyCursor::On)
            sqlite3_bind_int64(u, 3, c.dba);
    }
    int rc = sqlite3_step(u);
    if (rc == SQLITE_ROW) {
        auto* kv = static_cast<const char*>(sqlite3_column_blob(u, 0));
        size_t kn = static_cast<size_t>(sqlite3_column_bytes(u, 0));
        // KEY_GE may stop at a later value: a search for AB can land on ABC, so lengths are
        // compared too.
        if (op == Op::Find && (kn != n || (n && std::memcmp(kv, buf, n) != 0))) {
            c.state = KeyCursor::Gap;
            c.kval.assign(reinterpret_cast<const char*>(buf), n);
            return result(NOT_FOUND);
        }
        c.state = KeyCursor::On;
        // SQLite returns a null pointer for a zero-length blob.
        c.kval.assign(kv ? kv : "", kn);
        c.dba = static_cast<DbAddr>(sqlite3_column_int64(u, 1));
        db->cur = c.dba;
        db->cur_type = k->rec->def->type;
        auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(u, 2));
        set_image(*db, p, static_cast<size_t>(sqlite3_column_bytes(u, 2)));
        return result(DONE);
    }
    if (rc != SQLITE_DONE)
        return sqlite_fail(rc, "key");
    // Every entry is below the searched value, so keyprev now gives the last one. The other calls
    // leave the cursor in place when they run out: a keyprev after a failed keynext gives the
    // entry before the last.
    if (op == Op::Find) {
        c.state = KeyCursor::Gap;
        c.kval.assign(reinterpret_cast<const char*>(buf), n);
    }
    return result(NOT_FOUND);
}

}  // namespace

int skip_empty_texts(Db& db, const DictInfo& di)
{
    std::string fields;
    for (const auto& [number, k] : di.keys)
        if (k->skips_empty)
            fields += (fields.empty() ? "" : ", ") + std::to_string(number);
    // An empty text in a simple key encodes to zero bytes, hence x''.
    std::string sql = "SAVEPOINT skip_empty; DELETE FROM " + db.table("nw_key") +
                      " WHERE kfield IN (" + fields + ") AND kval = x''; UPDATE " +
                      db.table("nw_meta") + " SET v = '" + di.fingerprint +
                      "' WHERE k = 'fingerprint'; RELEASE skip_empty";
    int rc = exec(eng().conn, sql);
    // The script stops at its first failing statement, before its RELEASE. ROLLBACK TO undoes the
    // changes but keeps the savepoint open, so it must still be released.
    if (rc != SQLITE_OK)
        exec(eng().conn, "ROLLBACK TO skip_empty; RELEASE skip_empty");
    return rc;
}

}  // namespace detail

using detail::key_call;
using detail::Op;

int16_t keyfind(int32_t field, const void* value, int dbn)
{
    return key_call(Op::Find, field, value, dbn);
}
int16_t keyfirst(int32_t field, int dbn)
{
    return key_call(Op::First, field, nullptr, dbn);
}
int16_t keylast(int32_t field, int dbn)
{
    return key_call(Op::Last, field, nullptr, dbn);
}
int16_t keynext(int32_t field, int dbn)
{
    return key_call(Op::Next, field, nullptr, dbn);
}
int16_t keyprev(int32_t field, int dbn)
{
    return key_call(Op::Prev, field, nullptr, dbn);
}

}  // namespace engine
