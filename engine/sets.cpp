// Set calls. Each set keeps its own current owner, current member and
// position (the member's order value), so walks of several sets can be
// interleaved and a walk goes on after its member was disconnected.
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

bool begin(int32_t set, int dbn, SetCall* c, int16_t* st) {
  c->db = db_for(dbn, st);
  if (!c->db) return false;
  c->set = c->db->dict->set(set);
  if (!c->set) {
    *st = fail(E_BAD_SET, "set " + std::to_string(set) + " in " + c->db->name);
    return false;
  }
  c->cur = &c->db->setcur[static_cast<size_t>(set - 20000)];
  if (c->set->system) {
    c->cur->has_owner = true;
    c->cur->owner = 0;
  }
  return true;
}

bool need_current(SetCall& c, int16_t* st) {
  if (c.db->cur != 0) return true;
  *st = fail(E_NO_CURRENT, "no current record in " + c.db->name);
  return false;
}

bool need_owner(SetCall& c, int16_t* st) {
  if (c.cur->has_owner) return true;
  *st = fail(E_NO_OWNER, std::string("set ") + c.set->def->name + " has no current owner");
  return false;
}

// Owner and order value of record dba in the set: SQLITE_ROW, SQLITE_DONE
// (not a member) or an error.
int membership(Db& db, int32_t set, DbAddr dba, DbAddr* owner, std::string* ord) {
  Use u(stmt(db, SET_OF_MEMBER));
  if (!u) return sqlite3_errcode(eng().conn);
  sqlite3_bind_int64(u, 1, dba);
  sqlite3_bind_int(u, 2, set);
  int rc = sqlite3_step(u);
  if (rc == SQLITE_ROW) {
    if (owner) *owner = static_cast<DbAddr>(sqlite3_column_int64(u, 0));
    if (ord)
      ord->assign(static_cast<const char*>(sqlite3_column_blob(u, 1)),
                  static_cast<size_t>(sqlite3_column_bytes(u, 1)));
  }
  return rc;
}

void stop_walk(SetCursor& sc) {
  if (!sc.live) return;
  sqlite3_reset(sc.walk);
  sc.live = false;
  auto& l = eng().live;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == &sc) {
      l[i] = l.back();
      l.pop_back();
      break;
    }
}

// The next member of the set after its position (from the start when
// `first` or without a position), made current. A walk that nothing has
// disturbed goes on stepping its statement.
int16_t walk(SetCall& c, bool first) {
  SetCursor& sc = *c.cur;
  if (first || !sc.live) {
    stop_walk(sc);
    if (!sc.walk) {
      char sql[512];
      std::snprintf(sql, sizeof sql,
                    "SELECT s.ord, s.member, r.rtype, r.data FROM %1$s.nw_set s CROSS JOIN %1$s.nw_rec r "
                    "ON r.dba = s.member WHERE s.setno = ?1 AND s.owner = ?2 AND s.ord > ?3 ORDER BY s.ord",
                    c.db->schema.c_str());
      if (sqlite3_prepare_v3(eng().conn, sql, -1, SQLITE_PREPARE_PERSISTENT, &sc.walk, nullptr) != SQLITE_OK)
        return sqlite_fail(sqlite3_errcode(eng().conn), "set walk");
    }
    static const char none = 0;
    sqlite3_bind_int(sc.walk, 1, c.set->def->number);
    sqlite3_bind_int64(sc.walk, 2, sc.owner);
    if (first || !sc.has_pos)
      sqlite3_bind_blob(sc.walk, 3, &none, 0, SQLITE_STATIC);
    else
      sqlite3_bind_blob(sc.walk, 3, sc.ord.data(), static_cast<int>(sc.ord.size()), SQLITE_TRANSIENT);
    sc.live = true;
    eng().live.push_back(&sc);
  }
  sqlite3_stmt* s = sc.walk;
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) {
    stop_walk(sc);
    return result(END_OF_SET);
  }
  if (rc != SQLITE_ROW) {
    stop_walk(sc);
    return sqlite_fail(rc, "set walk");
  }
  Db& db = *c.db;
  c.cur->has_pos = true;
  c.cur->ord.assign(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  DbAddr m = static_cast<DbAddr>(sqlite3_column_int64(s, 1));
  c.cur->member = m;
  db.cur = m;
  db.cur_type = sqlite3_column_int(s, 2);
  auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s, 3));
  db.image.assign(p, p + sqlite3_column_bytes(s, 3));
  return result(DONE);
}

}  // namespace
}  // namespace detail

using namespace detail;

int16_t setor(int32_t set, int dbn) {
  int16_t st;
  SetCall c;
  if (!begin(set, dbn, &c, &st) || !need_current(c, &st)) return st;
  if (c.set->system || c.set->def->owner != c.db->cur_type)
    return fail(E_NOT_OWNER_TYPE, "record type " + std::to_string(c.db->cur_type) + " cannot own " + c.set->def->name);
  stop_walk(*c.cur);
  c.cur->has_owner = true;
  c.cur->owner = c.db->cur;
  c.cur->member = 0;
  c.cur->has_pos = false;
  return result(DONE);
}

int16_t setmr(int32_t set, int dbn) {
  int16_t st;
  SetCall c;
  if (!begin(set, dbn, &c, &st) || !need_current(c, &st)) return st;
  DbAddr owner;
  std::string ord;
  int rc = membership(*c.db, set, c.db->cur, &owner, &ord);
  if (rc == SQLITE_DONE) return fail(E_NOT_CONNECTED, std::string("not a member of ") + c.set->def->name);
  if (rc != SQLITE_ROW) return sqlite_fail(rc, "setmr");
  stop_walk(*c.cur);
  c.cur->has_owner = true;
  c.cur->owner = owner;
  c.cur->member = c.db->cur;
  c.cur->has_pos = true;
  c.cur->ord = std::move(ord);
  return result(DONE);
}

int16_t connect(int32_t set, int dbn) {
  int16_t st;
  SetCall c;
  if (!begin(set, dbn, &c, &st) || !need_current(c, &st)) return st;
  Db& db = *c.db;
  bool allowed = false;
  for (int32_t m : c.set->def->members) allowed = allowed || m == db.cur_type;
  if (!allowed)
    return fail(E_NOT_MEMBER_TYPE, "record type " + std::to_string(db.cur_type) + " cannot be a member of " + c.set->def->name);
  if (!need_owner(c, &st)) return st;
  int rc = membership(db, set, db.cur, nullptr, nullptr);
  if (rc == SQLITE_ROW) return fail(E_ALREADY_OWNED, std::string("already a member of ") + c.set->def->name);
  if (rc != SQLITE_DONE) return sqlite_fail(rc, "connect");
  Writer w;
  if (!w.ok()) return w.abort_sqlite(w.rc(), "connect");
  uint8_t ord[MAX_KEY];
  size_t n = 0;
  if (c.set->def->order == SetOrder::Sorted) {
    db.image.resize(db.dict->record(db.cur_type)->def->size);
    n = encode_sort_prefix(*c.set, db.image.data(), ord);
  }
  {
    Use u(stmt(db, SEQ_NEXT));
    if (!u) return w.abort_sqlite(sqlite3_errcode(eng().conn), "connect");
    rc = sqlite3_step(u);
    if (rc != SQLITE_ROW) return w.abort_sqlite(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc, "connect sequence");
    uint64_t seq = static_cast<uint64_t>(sqlite3_column_int64(u, 0));
    for (int i = 7; i >= 0; --i) ord[n++] = static_cast<uint8_t>(seq >> (8 * i));
  }
  {
    Use u(stmt(db, SET_INSERT));
    if (!u) return w.abort_sqlite(sqlite3_errcode(eng().conn), "connect");
    sqlite3_bind_int(u, 1, set);
    sqlite3_bind_int64(u, 2, c.cur->owner);
    sqlite3_bind_blob(u, 3, ord, static_cast<int>(n), SQLITE_STATIC);
    sqlite3_bind_int64(u, 4, db.cur);
    rc = sqlite3_step(u);
    if (rc != SQLITE_DONE) return w.abort_sqlite(rc, "connect");
  }
  st = w.commit();
  if (st != DONE) return st;
  c.cur->member = db.cur;
  c.cur->has_pos = true;
  c.cur->ord.assign(reinterpret_cast<const char*>(ord), n);
  return result(DONE);
}

int16_t discon(int32_t set, int dbn) {
  int16_t st;
  SetCall c;
  if (!begin(set, dbn, &c, &st) || !need_current(c, &st)) return st;
  Db& db = *c.db;
  int rc = membership(db, set, db.cur, nullptr, nullptr);
  if (rc == SQLITE_DONE) return fail(E_NOT_CONNECTED, std::string("not a member of ") + c.set->def->name);
  if (rc != SQLITE_ROW) return sqlite_fail(rc, "discon");
  Writer w;
  if (!w.ok()) return w.abort_sqlite(w.rc(), "discon");
  {
    Use u(stmt(db, SET_DELETE_MEMBER));
    if (!u) return w.abort_sqlite(sqlite3_errcode(eng().conn), "discon");
    sqlite3_bind_int64(u, 1, db.cur);
    sqlite3_bind_int(u, 2, set);
    rc = sqlite3_step(u);
    if (rc != SQLITE_DONE) return w.abort_sqlite(rc, "discon");
  }
  st = w.commit();
  if (st != DONE) return st;
  c.cur->member = 0;
  return result(DONE);
}

int16_t findfm(int32_t set, int dbn) {
  int16_t st;
  SetCall c;
  if (!begin(set, dbn, &c, &st) || !need_owner(c, &st)) return st;
  return walk(c, true);
}

int16_t findnm(int32_t set, int dbn) {
  int16_t st;
  SetCall c;
  if (!begin(set, dbn, &c, &st) || !need_owner(c, &st)) return st;
  return walk(c, false);
}

int16_t findco(int32_t set, int dbn) {
  int16_t st;
  SetCall c;
  if (!begin(set, dbn, &c, &st) || !need_current(c, &st)) return st;
  Db& db = *c.db;
  if (c.set->system) return fail(E_NOT_OWNER_TYPE, std::string(c.set->def->name) + " is owned by the system");
  DbAddr owner;
  std::string ord;
  int rc = membership(db, set, db.cur, &owner, &ord);
  if (rc == SQLITE_DONE) return fail(E_NOT_CONNECTED, std::string("not a member of ") + c.set->def->name);
  if (rc != SQLITE_ROW) return sqlite_fail(rc, "findco");
  DbAddr member = db.cur;
  rc = load_current(db, owner);
  if (rc == SQLITE_DONE) return fail(E_CORRUPT, "owner " + std::to_string(owner) + " of " + c.set->def->name + " missing");
  if (rc != SQLITE_OK) return sqlite_fail(rc, "findco");
  stop_walk(*c.cur);
  c.cur->has_owner = true;
  c.cur->owner = owner;
  c.cur->member = member;
  c.cur->has_pos = true;
  c.cur->ord = std::move(ord);
  return result(DONE);
}

int16_t ismember(int32_t set, int dbn) {
  int16_t st;
  SetCall c;
  if (!begin(set, dbn, &c, &st) || !need_current(c, &st)) return st;
  int rc = membership(*c.db, set, c.db->cur, nullptr, nullptr);
  if (rc == SQLITE_ROW) return result(DONE);
  if (rc == SQLITE_DONE) return result(END_OF_SET);
  return sqlite_fail(rc, "ismember");
}

}  // namespace engine
