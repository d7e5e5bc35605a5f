// Set calls. Each set keeps its own current owner, current member and
// position (the member's order value), so walks of several sets can be
// interleaved and a walk goes on after its member was disconnected.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/internal.h"
#include "engine/stmt_use.h"

namespace engine {
namespace detail {
namespace {

struct SetCall {
    Db* db = nullptr;
    const SetInfo* set = nullptr;
    SetCursor* cur = nullptr;
};

[[gnu::cold, gnu::noinline]] int16_t bad_set(const Db& db, int32_t set)
{
    return fail(E_BAD_SET, "set " + std::to_string(set) + " in " + db.name);
}

inline bool begin(int32_t set, int dbn, SetCall* c, int16_t* st)
{
    c->db = db_for(dbn, st);
    if (!c->db)
        return false;
    c->set = c->db->dict->set(set);
    if (!c->set) {
        *st = bad_set(*c->db, set);
        return false;
    }
    c->cur = &c->db->setcur[static_cast<size_t>(set - 20000)];
    if (c->set->system) {
        c->cur->has_owner = true;
        c->cur->owner = 0;
    }
    return true;
}

bool need_current(SetCall& c, int16_t* st)
{
    if (c.db->cur != 0)
        return true;
    *st = fail(E_NO_CURRENT, "no current record in " + c.db->name);
    return false;
}

[[gnu::cold, gnu::noinline]] int16_t no_owner(const SetCall& c)
{
    return fail(E_NO_OWNER, std::string("set ") + c.set->def->name + " has no current owner");
}

inline bool need_owner(SetCall& c, int16_t* st)
{
    if (c.cur->has_owner)
        return true;
    *st = no_owner(c);
    return false;
}

// Owner and order value of record dba in the set: SQLITE_ROW, SQLITE_DONE
// (not a member) or an error.
int membership(Db& db, int32_t set, DbAddr dba, DbAddr* owner, std::string* ord)
{
    Use u(stmt(db, SET_OF_MEMBER));
    if (!u)
        return sqlite3_errcode(eng().conn);
    sqlite3_bind_int64(u, 1, dba);
    sqlite3_bind_int(u, 2, set);
    int rc = sqlite3_step(u);
    if (rc == SQLITE_ROW) {
        if (owner)
            *owner = static_cast<DbAddr>(sqlite3_column_int64(u, 0));
        if (ord)
            ord->assign(static_cast<const char*>(sqlite3_column_blob(u, 1)),
                        static_cast<size_t>(sqlite3_column_bytes(u, 1)));
    }
    return rc;
}

void unlist(SetCursor& sc)
{
    auto& l = eng().live;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == &sc) {
            l[i] = l.back();
            l.pop_back();
            break;
        }
}

// Resets the walk's statement; a current record whose image is in its row
// gets the image copied first.
void reset_walk(SetCursor& sc)
{
    if (sc.db->image_row == sc.walk)
        fetch_image_slow(*sc.db);
    sqlite3_reset(sc.walk);
}

// Stops the walk's statement; the caller sets a new position.
void drop_walk(SetCursor& sc)
{
    if (!sc.live && !sc.by_member)
        return;
    if (sc.live)
        reset_walk(sc);
    sc.live = sc.by_member = false;
    unlist(sc);
}

// Places the cursor on `member` of `owner`'s occurrence at order value `ord`.
void place(SetCursor& sc, DbAddr owner, DbAddr member, std::string&& ord)
{
    drop_walk(sc);
    sc.has_owner = true;
    sc.owner = owner;
    sc.member = member;
    sc.has_pos = true;
    sc.ord = std::move(ord);
}

// Stops the walk's statement and turns a position given by the member into
// its order value. A member that has left the set meanwhile (only after a
// failed write that SQLite rolled back) leaves no position. The cursor is
// left listed by the caller only when the look-up fails.
int settle(SetCursor& sc)
{
    if (sc.live) {
        reset_walk(sc);
        sc.live = false;
    }
    if (!sc.by_member)
        return SQLITE_OK;
    int rc = membership(*sc.db, sc.setno, sc.member, nullptr, &sc.ord);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return rc;
    if (rc == SQLITE_DONE)
        sc.has_pos = false;
    sc.by_member = false;
    return SQLITE_OK;
}

// Starts the walk's statement after the set's position (from the start
// when `first` or without a position). 0 or the failure status.
[[gnu::noinline]] int16_t start_walk(SetCall& c, bool first)
{
    SetCursor& sc = *c.cur;
    if (first) {
        drop_walk(sc);
    } else if (sc.by_member) {
        int rc = settle(sc);
        if (rc != SQLITE_OK)
            return sqlite_fail(rc, "set walk");
        unlist(sc);
    }
    sqlite3_stmt*& st = sc.joined_on ? sc.joined : sc.plain;
    if (!st) {
        // A set of one member type needs no type column.
        std::string sql =
            sc.joined_on
                ? "SELECT r.dba, r.data, r.rtype, t.owner, t.ord, o.rtype, o.data FROM @.nw_set s "
                  "CROSS JOIN @.nw_rec r ON r.dba = s.member LEFT JOIN @.nw_set t ON t.member = "
                  "s.member AND t.setno = ?4 LEFT JOIN @.nw_rec o ON o.dba = t.owner WHERE "
                  "s.setno = ?1 AND s.owner = ?2 AND s.ord > ?3 ORDER BY s.ord"
                : std::string("SELECT r.dba, r.data") +
                      (c.set->def->members.size() == 1 ? "" : ", r.rtype") +
                      " FROM @.nw_set s CROSS JOIN @.nw_rec r ON r.dba = s.member WHERE "
                      "s.setno = ?1 AND s.owner = ?2 AND s.ord > ?3 ORDER BY s.ord";
        if (sqlite3_prepare_v3(eng().conn, sql_for(*c.db, sql).c_str(), -1,
                               SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            return sqlite_fail(sqlite3_errcode(eng().conn), "set walk");
        sc.db = c.db;
        sc.setno = c.set->def->number;
    }
    sc.walk = st;
    if (sc.joined_on) {
        sqlite3_bind_int(sc.walk, 4, sc.co_set);
        sc.joined_set = sc.co_set;
    }
    static const char none = 0;
    sqlite3_bind_int(sc.walk, 1, sc.setno);
    sqlite3_bind_int64(sc.walk, 2, sc.owner);
    if (first || !sc.has_pos)
        sqlite3_bind_blob(sc.walk, 3, &none, 0, SQLITE_STATIC);
    else
        sqlite3_bind_blob(sc.walk, 3, sc.ord.data(), static_cast<int>(sc.ord.size()),
                          SQLITE_TRANSIENT);
    sc.live = true;
    eng().live.push_back(&sc);
    return DONE;
}

// The end of a walk (or its failure): after a member the position stays
// that member's; without one it is as it was.
[[gnu::noinline]] int16_t end_walk(SetCursor& sc, int rc)
{
    if (sc.db->image_row == sc.walk) {  // the row of the current record is gone
        sc.db->image_row = nullptr;
        sc.db->image_gone = true;
    }
    sqlite3_reset(sc.walk);
    sc.live = false;
    if (!sc.by_member)
        unlist(sc);
    return rc == SQLITE_DONE ? result(END_OF_SET) : sqlite_fail(rc, "set walk");
}

// Rows in a row asked (or not) before a walk turns to the joined statement
// (or back): a turn costs a seek, a joined row with no question two.
constexpr int JOIN_AFTER = 4;
constexpr int PLAIN_AFTER = 2;

// Counts the row a walk leaves: whether findco asked for its owner in
// co_set. A live walk that turns starts again after its member.
void count_row(SetCursor& sc)
{
    sc.co_rows = sc.co_asked ? std::max(sc.co_rows, 0) + 1 : std::min(sc.co_rows, 0) - 1;
    sc.co_asked = false;
    const bool same_set = sc.joined_set == sc.co_set;
    const bool want =
        sc.co_rows >= JOIN_AFTER || (sc.joined_on && same_set && sc.co_rows > -PLAIN_AFTER);
    if (want == sc.joined_on && (!want || same_set))
        return;
    if (sc.live) {
        reset_walk(sc);
        sc.live = false;
    }
    sc.joined_on = want;
}

// Member m, the row of a walk of `set`, made current: its image stays in
// the row until something needs it.
inline void current_from_row(Db& db, const SetDef& set, sqlite3_stmt* row, DbAddr m)
{
    db.cur = m;
    db.cur_type = set.members.size() == 1 ? set.members[0] : sqlite3_column_int(row, 2);
    db.image_row = row;
    db.image_gone = false;
}

// The next member of the set after its position, made current. A walk
// that nothing has disturbed goes on stepping its statement.
inline int16_t walk(SetCall& c, bool first)
{
    SetCursor& sc = *c.cur;
    if (first) {
        sc.joined_on = false;
        sc.co_set = 0;
        sc.co_rows = 0;
        sc.co_asked = false;
    } else if (sc.co_set != 0) {
        count_row(sc);
    }
    if (first || !sc.live) {
        int16_t st = start_walk(c, first);
        if (st != DONE)
            return st;
    }
    sqlite3_stmt* s = sc.walk;
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW)
        return end_walk(sc, rc);
    Db& db = *c.db;
    sc.has_pos = true;
    sc.by_member = true;
    DbAddr m = static_cast<DbAddr>(sqlite3_column_int64(s, 0));
    sc.member = m;
    current_from_row(db, *c.set->def, s, m);
    return result(DONE);
}

// The owner in row r (its address, order value, type and record from column
// `at` on) made current, and the set's position on member.
int16_t owner_from_row(SetCall& c, sqlite3_stmt* r, int at, DbAddr member)
{
    Db& db = *c.db;
    DbAddr owner = static_cast<DbAddr>(sqlite3_column_int64(r, at));
    std::string ord(static_cast<const char*>(sqlite3_column_blob(r, at + 1)),
                    static_cast<size_t>(sqlite3_column_bytes(r, at + 1)));
    db.cur = owner;
    db.cur_type = sqlite3_column_int(r, at + 2);
    set_image(db, static_cast<const uint8_t*>(sqlite3_column_blob(r, at + 3)),
              static_cast<size_t>(sqlite3_column_bytes(r, at + 3)));
    place(*c.cur, owner, member, std::move(ord));
    return result(DONE);
}

}  // namespace

bool current_from_walk(Db& db, DbAddr dba)
{
    for (SetCursor* l : eng().live) {
        if (!l->live || l->db != &db || l->member != dba)
            continue;
        current_from_row(db, *db.dict->set(l->setno)->def, l->walk, dba);
        return true;
    }
    return false;
}

void stop_walks_now()
{
    // A failed look-up keeps its cursor listed, to be tried again.
    auto& l = eng().live;
    size_t keep = 0;
    for (SetCursor* sc : l)
        if (settle(*sc) != SQLITE_OK)
            l[keep++] = sc;
    l.resize(keep);
}

}  // namespace detail

using namespace detail;

int16_t setor(int32_t set, int dbn)
{
    int16_t st;
    SetCall c;
    if (!begin(set, dbn, &c, &st) || !need_current(c, &st))
        return st;
    if (c.set->system || c.set->def->owner != c.db->cur_type)
        return fail(E_NOT_OWNER_TYPE, "record type " + std::to_string(c.db->cur_type) +
                                          " cannot own " + c.set->def->name);
    drop_walk(*c.cur);
    c.cur->has_owner = true;
    c.cur->owner = c.db->cur;
    c.cur->member = 0;
    c.cur->has_pos = false;
    return result(DONE);
}

int16_t setmr(int32_t set, int dbn)
{
    int16_t st;
    SetCall c;
    if (!begin(set, dbn, &c, &st) || !need_current(c, &st))
        return st;
    DbAddr owner;
    std::string ord;
    int rc = membership(*c.db, set, c.db->cur, &owner, &ord);
    if (rc == SQLITE_DONE)
        return fail(E_NOT_CONNECTED, std::string("not a member of ") + c.set->def->name);
    if (rc != SQLITE_ROW)
        return sqlite_fail(rc, "setmr");
    place(*c.cur, owner, c.db->cur, std::move(ord));
    return result(DONE);
}

int16_t connect(int32_t set, int dbn)
{
    int16_t st;
    SetCall c;
    if (!begin(set, dbn, &c, &st) || !need_current(c, &st))
        return st;
    Db& db = *c.db;
    bool allowed = false;
    for (int32_t m : c.set->def->members)
        allowed = allowed || m == db.cur_type;
    if (!allowed)
        return fail(E_NOT_MEMBER_TYPE, "record type " + std::to_string(db.cur_type) +
                                           " cannot be a member of " + c.set->def->name);
    if (!need_owner(c, &st))
        return st;
    if (db.seq < 0)
        return fail(E_CORRUPT, "connect: no set sequence in " + db.name);
    uint8_t ord[MAX_KEY];
    size_t n = 0;
    if (c.set->def->order == SetOrder::Sorted) {
        if (int rc = fetch_image(db); rc != SQLITE_OK)
            return sqlite_fail(rc, "connect");
        db.image.resize(db.dict->record(db.cur_type)->def->size);
        n = encode_sort_prefix(*c.set, db.image.data(), ord);
    }
    uint64_t seq = static_cast<uint64_t>(++db.seq);
    for (int i = 7; i >= 0; --i)
        ord[n++] = static_cast<uint8_t>(seq >> (8 * i));
    auto insert = [&]() {
        Use u(stmt(db, SET_INSERT));
        if (!u)
            return sqlite3_errcode(eng().conn);
        sqlite3_bind_int(u, 1, set);
        sqlite3_bind_int64(u, 2, c.cur->owner);
        sqlite3_bind_blob(u, 3, ord, static_cast<int>(n), SQLITE_STATIC);
        sqlite3_bind_int64(u, 4, db.cur);
        return sqlite3_step(u);
    };
    // A second membership breaks the unique (member, set) index, and SQLite
    // then undoes the insert.
    auto owned = [&]() {
        return fail(E_ALREADY_OWNED, std::string("already a member of ") + c.set->def->name);
    };
    if (eng().tx) {
        // The sequence is stored once before the commit: one statement here.
        stop_walks();
        int rc = insert();
        if (rc == SQLITE_CONSTRAINT_UNIQUE)
            return owned();
        if (rc != SQLITE_DONE)
            return single_failed(rc, "connect");
        db.seq_dirty = true;
    } else {
        Writer w;
        if (!w.ok())
            return w.abort_sqlite(w.rc(), "connect");
        int rc = insert();
        if (rc == SQLITE_CONSTRAINT_UNIQUE) {
            w.cancel();
            return owned();
        }
        if (rc != SQLITE_DONE)
            return w.abort_sqlite(rc, "connect");
        {
            Use u(stmt(db, SEQ_STORE));
            if (!u)
                return w.abort_sqlite(sqlite3_errcode(eng().conn), "connect");
            sqlite3_bind_int64(u, 1, db.seq);
            rc = sqlite3_step(u);
            if (rc != SQLITE_DONE)
                return w.abort_sqlite(rc, "connect sequence");
        }
        st = w.commit();
        if (st != DONE)
            return st;
    }
    c.cur->member = db.cur;
    c.cur->has_pos = true;
    c.cur->ord.assign(reinterpret_cast<const char*>(ord), n);
    return result(DONE);
}

int16_t discon(int32_t set, int dbn)
{
    int16_t st;
    SetCall c;
    if (!begin(set, dbn, &c, &st) || !need_current(c, &st))
        return st;
    Db& db = *c.db;
    stop_walks();
    {
        Use u(stmt(db, SET_DELETE_MEMBER));
        if (!u)
            return sqlite_fail(sqlite3_errcode(eng().conn), "discon");
        sqlite3_bind_int64(u, 1, db.cur);
        sqlite3_bind_int(u, 2, set);
        int rc = sqlite3_step(u);
        if (rc != SQLITE_DONE)
            return single_failed(rc, "discon");
    }
    if (sqlite3_changes(eng().conn) == 0)
        return fail(E_NOT_CONNECTED, std::string("not a member of ") + c.set->def->name);
    c.cur->member = 0;
    return result(DONE);
}

int16_t findfm(int32_t set, int dbn)
{
    int16_t st;
    SetCall c;
    if (!begin(set, dbn, &c, &st) || !need_owner(c, &st))
        return st;
    return walk(c, true);
}

int16_t findnm(int32_t set, int dbn)
{
    int16_t st;
    SetCall c;
    if (!begin(set, dbn, &c, &st) || !need_owner(c, &st))
        return st;
    return walk(c, false);
}

int16_t findco(int32_t set, int dbn)
{
    int16_t st;
    SetCall c;
    if (!begin(set, dbn, &c, &st) || !need_current(c, &st))
        return st;
    Db& db = *c.db;
    if (c.set->system)
        return fail(E_NOT_OWNER_TYPE, std::string(c.set->def->name) + " is owned by the system");
    const DbAddr member = db.cur;
    auto not_member = [&] {
        return fail(E_NOT_CONNECTED, std::string("not a member of ") + c.set->def->name);
    };
    auto owner_missing = [&](DbAddr owner) {
        return fail(E_CORRUPT,
                    "owner " + std::to_string(owner) + " of " + c.set->def->name + " missing");
    };
    // The current record as the row of a walk: the walk learns that its
    // members are asked, and a joined walk has the answer in its row.
    SetCursor* w = nullptr;
    if (db.image_row)
        for (SetCursor* l : eng().live)
            if (l->live && l->walk == db.image_row)
                w = l;
    if (w) {
        if (w->co_set != set) {
            w->co_set = set;
            w->co_rows = 0;
        }
        w->co_asked = true;
    }
    if (w && w->joined_on && w->joined_set == set) {
        sqlite3_stmt* r = w->walk;
        if (sqlite3_column_type(r, 3) == SQLITE_NULL)
            return not_member();
        if (sqlite3_column_type(r, 5) == SQLITE_NULL)
            return owner_missing(static_cast<DbAddr>(sqlite3_column_int64(r, 3)));
        return owner_from_row(c, r, 3, member);
    }
    // The link and the owner's record in one look-up.
    {
        Use u(stmt(db, SET_OWNER_OF_MEMBER));
        if (!u)
            return sqlite_fail(sqlite3_errcode(eng().conn), "findco");
        sqlite3_bind_int64(u, 1, member);
        sqlite3_bind_int(u, 2, set);
        int rc = sqlite3_step(u);
        if (rc == SQLITE_ROW)
            return owner_from_row(c, u, 0, member);
        if (rc != SQLITE_DONE)
            return sqlite_fail(rc, "findco");
    }
    // No row: not a member, or a link whose owner is gone.
    DbAddr owner;
    int rc = membership(db, set, member, &owner, nullptr);
    if (rc == SQLITE_DONE)
        return not_member();
    if (rc != SQLITE_ROW)
        return sqlite_fail(rc, "findco");
    return owner_missing(owner);
}

int16_t ismember(int32_t set, int dbn)
{
    int16_t st;
    SetCall c;
    if (!begin(set, dbn, &c, &st) || !need_current(c, &st))
        return st;
    int rc = membership(*c.db, set, c.db->cur, nullptr, nullptr);
    if (rc == SQLITE_ROW)
        return result(DONE);
    if (rc == SQLITE_DONE)
        return result(END_OF_SET);
    return sqlite_fail(rc, "ismember");
}

}  // namespace engine
