// Creating database files, reading records in address order, and checking
// that keys and set links agree with the records.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "engine/admin.h"
#include "engine/internal.h"
#include "engine/stmt_use.h"

namespace engine {

using namespace detail;

namespace {

// A statement prepared for one check; finalized at scope end.
struct Query {
    sqlite3_stmt* s = nullptr;
    explicit Query(const std::string& sql)
    {
        sqlite3_prepare_v2(eng().conn, sql.c_str(), -1, &s, nullptr);
    }
    ~Query() { sqlite3_finalize(s); }
};

}  // namespace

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

int16_t check_database(int dbn, std::string* report)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    report->clear();
    int faults = 0;
    auto fault = [&](const std::string& s) {
        if (++faults <= 50)
            *report += db->name + ": " + s + "\n";
    };
    const std::string& S = db->schema;
    const DictInfo& d = *db->dict;
    {
        Query q("PRAGMA " + S + ".integrity_check");
        while (q.s && sqlite3_step(q.s) == SQLITE_ROW) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
            if (t && std::strcmp(t, "ok") != 0)
                fault(std::string("file: ") + t);
        }
    }
    // Records: known type, full size; count the key entries they need.
    long long expected_keys = 0;
    {
        Query q(sql_for(*db, "SELECT dba, rtype, length(data) FROM @.nw_rec ORDER BY dba"));
        while (q.s && sqlite3_step(q.s) == SQLITE_ROW) {
            long long dba = sqlite3_column_int64(q.s, 0);
            int t = sqlite3_column_int(q.s, 1);
            const RecordInfo* r = d.record(t);
            if (!r) {
                fault("record " + std::to_string(dba) + " has unknown type " + std::to_string(t));
                continue;
            }
            if (sqlite3_column_int64(q.s, 2) != r->def->size)
                fault("record " + std::to_string(dba) + " is not " + std::to_string(r->def->size) +
                      " bytes");
            expected_keys += static_cast<long long>(r->keys.size());
        }
    }
    // Each key entry must be the key of its record; unique keys unique.
    long long keys = 0;
    {
        Query q(sql_for(*db,
                        "SELECT k.kfield, k.kval, k.dba, r.rtype, r.data FROM @.nw_key k "
                        "LEFT JOIN @.nw_rec r ON r.dba = k.dba ORDER BY k.kfield, k.kval, k.dba"));
        bool have_prev = false;
        int32_t prev_field = 0;
        std::string prev_val;
        uint8_t buf[MAX_KEY];
        while (q.s && sqlite3_step(q.s) == SQLITE_ROW) {
            ++keys;
            int32_t f = sqlite3_column_int(q.s, 0);
            std::string kv(static_cast<const char*>(sqlite3_column_blob(q.s, 1)),
                           static_cast<size_t>(sqlite3_column_bytes(q.s, 1)));
            long long dba = sqlite3_column_int64(q.s, 2);
            std::string where = "key " + std::to_string(f) + " of record " + std::to_string(dba);
            const KeyInfo* k = d.key(f);
            if (!k) {
                fault(where + ": no such key");
                continue;
            }
            if (sqlite3_column_type(q.s, 3) == SQLITE_NULL) {
                fault(where + ": the record is missing");
                continue;
            }
            if (sqlite3_column_int(q.s, 3) != k->rec->def->type) {
                fault(where + ": record of another type");
                continue;
            }
            std::vector<uint8_t> rec(k->rec->def->size, 0);
            size_t n = static_cast<size_t>(sqlite3_column_bytes(q.s, 4));
            std::memcpy(rec.data(), sqlite3_column_blob(q.s, 4), n < rec.size() ? n : rec.size());
            size_t en = encode_key_from_record(*k, rec.data(), buf);
            if (en != kv.size() || std::memcmp(buf, kv.data(), en) != 0)
                fault(where + ": value differs from the record");
            if (k->kind == KeyKind::Unique && have_prev && f == prev_field && kv == prev_val)
                fault(where + ": unique key repeated");
            have_prev = true;
            prev_field = f;
            prev_val = kv;
        }
    }
    if (keys != expected_keys)
        fault(std::to_string(keys) + " key entries, the records need " +
              std::to_string(expected_keys));
    // Set links: known set, owner and member of the right types, order values.
    long long seq = 0;
    {
        Query q("SELECT v FROM " + db->table("nw_meta") + " WHERE k = 'seq'");
        if (q.s && sqlite3_step(q.s) == SQLITE_ROW)
            seq = sqlite3_column_int64(q.s, 0);
        else
            fault("no sequence in nw_meta");
        if (db->seq_dirty && db->seq > seq)
            seq = db->seq;  // counted in the open transaction
    }
    {
        Query q(sql_for(*db,
                        "SELECT s.setno, s.owner, s.ord, s.member, o.rtype, m.rtype, m.data "
                        "FROM @.nw_set s LEFT JOIN @.nw_rec o ON o.dba = s.owner "
                        "LEFT JOIN @.nw_rec m ON m.dba = s.member"));
        uint8_t buf[MAX_KEY];
        while (q.s && sqlite3_step(q.s) == SQLITE_ROW) {
            int32_t setno = sqlite3_column_int(q.s, 0);
            long long owner = sqlite3_column_int64(q.s, 1);
            std::string ord(static_cast<const char*>(sqlite3_column_blob(q.s, 2)),
                            static_cast<size_t>(sqlite3_column_bytes(q.s, 2)));
            long long member = sqlite3_column_int64(q.s, 3);
            std::string where =
                "set " + std::to_string(setno) + " member " + std::to_string(member);
            const SetInfo* s = d.set(setno);
            if (!s) {
                fault(where + ": no such set");
                continue;
            }
            if (s->system) {
                if (owner != 0)
                    fault(where + ": system set with owner " + std::to_string(owner));
            } else if (sqlite3_column_type(q.s, 4) == SQLITE_NULL) {
                fault(where + ": owner " + std::to_string(owner) + " missing");
            } else if (sqlite3_column_int(q.s, 4) != s->def->owner) {
                fault(where + ": owner " + std::to_string(owner) + " of another type");
            }
            if (sqlite3_column_type(q.s, 5) == SQLITE_NULL) {
                fault(where + ": member missing");
                continue;
            }
            int32_t mt = sqlite3_column_int(q.s, 5);
            bool allowed = false;
            for (int32_t m : s->def->members)
                allowed = allowed || m == mt;
            if (!allowed) {
                fault(where + ": member of another type");
                continue;
            }
            size_t n = 0;
            if (s->def->order == SetOrder::Sorted) {
                std::vector<uint8_t> rec(d.record(mt)->def->size, 0);
                size_t dn = static_cast<size_t>(sqlite3_column_bytes(q.s, 6));
                std::memcpy(rec.data(), sqlite3_column_blob(q.s, 6),
                            dn < rec.size() ? dn : rec.size());
                n = encode_sort_prefix(*s, rec.data(), buf);
                if (ord.size() != n + 8 || std::memcmp(buf, ord.data(), n) != 0) {
                    fault(where + ": out of its sorted place");
                    continue;
                }
            }
            if (ord.size() != n + 8) {
                fault(where + ": bad order value");
                continue;
            }
            uint64_t v = 0;
            for (size_t i = 0; i < 8; ++i)
                v = (v << 8) | static_cast<uint8_t>(ord[n + i]);
            if (v == 0 || v > static_cast<uint64_t>(seq))
                fault(where + ": order value beyond the sequence");
        }
    }
    if (faults > 50)
        *report += db->name + ": ... " + std::to_string(faults - 50) + " more\n";
    if (faults)
        return fail(E_CORRUPT, db->name + ": " + std::to_string(faults) + " faults");
    return result(DONE);
}

}  // namespace engine
