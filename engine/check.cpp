// Checking a database: the stored keys and set links against the records.
// Linear in the size of the database: the records are read once in address
// order, the key entries once in their own order, the set links once in
// member order (each member read ascending); what joins them is the table
// of record types by address in memory (8 bytes a record) and, for the key
// values, a sum of hashes of the entries the records need against the sum
// of the entries stored. Only when those sums differ are the entries joined
// to their records one by one to name the ones that differ.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/admin.h"
#include "engine/internal.h"

namespace engine {

using namespace detail;

namespace {

struct Query {
    sqlite3_stmt* s = nullptr;
    explicit Query(const std::string& sql)
    {
        sqlite3_prepare_v2(eng().conn, sql.c_str(), -1, &s, nullptr);
    }
    ~Query() { sqlite3_finalize(s); }
    bool step() { return s && sqlite3_step(s) == SQLITE_ROW; }
    std::string blob(int col) const
    {
        return std::string(static_cast<const char*>(sqlite3_column_blob(s, col)),
                           static_cast<size_t>(sqlite3_column_bytes(s, col)));
    }
};

struct Typed {
    DbAddr dba;
    int32_t type;
};

// The type of record dba, or 0 when there is none.
int32_t type_of(const std::vector<Typed>& recs, long long dba)
{
    auto it = std::lower_bound(recs.begin(), recs.end(), dba,
                               [](const Typed& t, long long d) { return t.dba < d; });
    return it != recs.end() && it->dba == dba ? it->type : 0;
}

// Order-free sum of two 64-bit hashes of key entries (field, value, address).
struct EntrySum {
    uint64_t a = 0, b = 0;
    long long count = 0;
    static uint64_t mix(uint64_t h)
    {
        h ^= h >> 31;
        h *= 0x7fb5d329728ea185ull;
        h ^= h >> 27;
        h *= 0x81dadef4bc2dd44dull;
        return h ^ (h >> 33);
    }
    void add(int32_t field, const uint8_t* val, size_t n, long long dba)
    {
        uint64_t x = 0xcbf29ce484222325ull ^ static_cast<uint32_t>(field);
        uint64_t y = 0x84222325cbf29ce4ull ^ static_cast<uint64_t>(dba);
        for (size_t i = 0; i < n; ++i) {
            x = (x ^ val[i]) * 0x100000001b3ull;
            y = (y + val[i] + 1) * 0x9e3779b97f4a7c15ull;
        }
        a += mix(x ^ (static_cast<uint64_t>(dba) << 1));
        b += mix(y ^ (static_cast<uint64_t>(static_cast<uint32_t>(field)) << 7) ^ n);
        ++count;
    }
    bool operator==(const EntrySum& o) const { return a == o.a && b == o.b && count == o.count; }
};

// The record image of row col of q, padded or cut to size bytes.
std::vector<uint8_t> image_of(const Query& q, int col, size_t size)
{
    std::vector<uint8_t> rec(size, 0);
    size_t n = static_cast<size_t>(sqlite3_column_bytes(q.s, col));
    if (n)
        std::memcpy(rec.data(), sqlite3_column_blob(q.s, col), n < size ? n : size);
    return rec;
}

}  // namespace

int16_t check_database(int dbn, std::string* report)
{
    int16_t st;
    Db* db = db_for(dbn, &st);
    if (!db)
        return st;
    stop_walks();
    report->clear();
    int faults = 0;
    auto fault = [&](const std::string& s) {
        if (++faults <= 50)
            *report += db->name + ": " + s + "\n";
    };
    const DictInfo& d = *db->dict;
    uint8_t buf[MAX_KEY];
    // The file's own structure, of this database's tables only.
    for (const char* t : {"nw_meta", "nw_rec", "nw_key", "nw_set"}) {
        std::string table = db->stored_as.empty() ? t : db->stored_as + "." + t;
        Query q("PRAGMA " + db->schema + ".integrity_check(\"" + table + "\")");
        while (q.step()) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
            if (text && std::strcmp(text, "ok") != 0)
                fault(std::string("file: ") + text);
        }
    }
    // Records in address order: known type, full size, the key entries they need.
    std::vector<Typed> recs;
    EntrySum need;
    {
        Query q(sql_for(*db, "SELECT dba, rtype, data FROM @.nw_rec ORDER BY dba"));
        while (q.step()) {
            long long dba = sqlite3_column_int64(q.s, 0);
            int32_t t = sqlite3_column_int(q.s, 1);
            recs.push_back({static_cast<DbAddr>(dba), t});
            const RecordInfo* r = d.record(t);
            if (!r) {
                fault("record " + std::to_string(dba) + " has unknown type " + std::to_string(t));
                continue;
            }
            if (static_cast<size_t>(sqlite3_column_bytes(q.s, 2)) != r->def->size)
                fault("record " + std::to_string(dba) + " is not " + std::to_string(r->def->size) +
                      " bytes");
            std::vector<uint8_t> rec = image_of(q, 2, r->def->size);
            for (const KeyInfo* k : r->keys) {
                size_t n = encode_key_from_record(*k, rec.data(), buf);
                if (has_entry(*k, n))
                    need.add(k->number, buf, n, dba);
            }
        }
    }
    // Key entries in key order: a key of the dictionary, of a record of its
    // type, unique keys unique.
    EntrySum stored;
    {
        Query q(sql_for(*db, "SELECT kfield, kval, dba FROM @.nw_key ORDER BY kfield, kval, dba"));
        bool have_prev = false;
        int32_t prev_field = 0;
        std::string prev_val;
        while (q.step()) {
            int32_t f = sqlite3_column_int(q.s, 0);
            std::string kv = q.blob(1);
            long long dba = sqlite3_column_int64(q.s, 2);
            stored.add(f, reinterpret_cast<const uint8_t*>(kv.data()), kv.size(), dba);
            std::string where = "key " + std::to_string(f) + " of record " + std::to_string(dba);
            const KeyInfo* k = d.key(f);
            int32_t t = type_of(recs, dba);
            if (!k)
                fault(where + ": no such key");
            else if (t == 0)
                fault(where + ": the record is missing");
            else if (t != k->rec->def->type)
                fault(where + ": record of another type");
            else if (!has_entry(*k, kv.size()))
                fault(where + ": an empty text, which the key leaves out");
            else if (k->kind == KeyKind::Unique && have_prev && f == prev_field && kv == prev_val)
                fault(where + ": unique key repeated");
            have_prev = true;
            prev_field = f;
            prev_val = std::move(kv);
        }
    }
    if (stored.count != need.count)
        fault(std::to_string(stored.count) + " key entries, the records need " +
              std::to_string(need.count));
    if (!(stored == need)) {
        // Name the entries whose values differ from their records.
        Query q(sql_for(*db,
                        "SELECT k.kfield, k.kval, k.dba, r.data FROM @.nw_key k "
                        "JOIN @.nw_rec r ON r.dba = k.dba"));
        while (q.step()) {
            int32_t f = sqlite3_column_int(q.s, 0);
            const KeyInfo* k = d.key(f);
            long long dba = sqlite3_column_int64(q.s, 2);
            if (!k || type_of(recs, dba) != k->rec->def->type)
                continue;
            std::vector<uint8_t> rec = image_of(q, 3, k->rec->def->size);
            std::string kv = q.blob(1);
            size_t en = encode_key_from_record(*k, rec.data(), buf);
            if (en != kv.size() || std::memcmp(buf, kv.data(), en) != 0)
                fault("key " + std::to_string(f) + " of record " + std::to_string(dba) +
                      ": value differs from the record");
        }
    }
    // Set links in member order: known set, owner and member of the right
    // types, order values within the sequence and in their sorted place.
    long long seq = 0;
    {
        Query q("SELECT v FROM " + db->table("nw_meta") + " WHERE k = 'seq'");
        if (q.step())
            seq = sqlite3_column_int64(q.s, 0);
        else
            fault("no sequence in nw_meta");
        if (db->seq_dirty && db->seq > seq)
            seq = db->seq;  // counted in the open transaction
    }
    {
        Query q(sql_for(*db, "SELECT setno, owner, ord, member FROM @.nw_set INDEXED BY \"" +
                                 (db->stored_as.empty() ? "" : db->stored_as + ".") +
                                 "nw_set_member\" ORDER BY member, setno"));
        Query rec_q(sql_for(*db, "SELECT data FROM @.nw_rec WHERE dba = ?1"));
        while (q.step()) {
            int32_t setno = sqlite3_column_int(q.s, 0);
            long long owner = sqlite3_column_int64(q.s, 1);
            std::string ord = q.blob(2);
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
            } else if (int32_t ot = type_of(recs, owner); ot == 0) {
                fault(where + ": owner " + std::to_string(owner) + " missing");
            } else if (ot != s->def->owner) {
                fault(where + ": owner " + std::to_string(owner) + " of another type");
            }
            int32_t mt = type_of(recs, member);
            if (mt == 0) {
                fault(where + ": member missing");
                continue;
            }
            if (std::find(s->def->members.begin(), s->def->members.end(), mt) ==
                s->def->members.end()) {
                fault(where + ": member of another type");
                continue;
            }
            size_t n = 0;
            if (s->def->order == SetOrder::Sorted) {
                sqlite3_reset(rec_q.s);
                sqlite3_bind_int64(rec_q.s, 1, member);
                if (!rec_q.step()) {
                    fault(where + ": member unreadable");
                    continue;
                }
                std::vector<uint8_t> rec = image_of(rec_q, 0, d.record(mt)->def->size);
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
