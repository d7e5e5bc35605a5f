// Registered dictionaries: checked once, compiled into lookup tables, and
// given a fingerprint that the database files store.
#include <cstdio>
#include <cstring>
#include <set>

#include "engine/internal.h"

namespace engine {
namespace detail {
namespace {

// Holds the compiled dictionaries. Being a local static, the list is built on first use, so a
// registration during static initialisation works whatever the order of the source files. The
// unique_ptrs keep each DictInfo at a fixed address while the vector grows, which the raw pointers
// handed out by the lookups depend on.
std::vector<std::unique_ptr<DictInfo>>& registry()
{
    static std::vector<std::unique_ptr<DictInfo>> r;
    return r;
}

// Accepts 1 to 31 characters and refuses null. The ranges are compared directly, so the result
// does not depend on the locale.
bool valid_name(const char* s)
{
    if (s == nullptr || *s == '\0' || std::strlen(s) > 31)
        return false;
    for (const char* p = s; *p; ++p) {
        char c = *p;
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// 0 means that the type has no fixed width; compile() then accepts the width given in the
// definition.
uint32_t width_of(FieldType t)
{
    switch (t) {
    case FieldType::Char: return 1;
    case FieldType::Int16: return 2;
    case FieldType::Int32: return 4;
    case FieldType::Text: return 0;
    }
    return 0;
}

// Running 64-bit hash over bytes: xor, then multiply. Database files store the result, so a change
// to either constant or to what is added changes the fingerprint of every dictionary.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void add(const void* p, size_t n)
    {
        auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Each number is widened to 8 bytes first, so the hash does not depend on the size of the
    // field it came from.
    void num(int64_t v) { add(&v, sizeof v); }
    // Includes the closing zero byte, which keeps neighbouring names apart: "ab" then "c" hashes
    // differently from "a" then "bc".
    void str(const char* s) { add(s, std::strlen(s) + 1); }
};

// earlier: as the dictionary was while its UniqueNonEmpty keys were Unique.
std::string fingerprint(const Dictionary& d, bool earlier)
{
    // Everything is added in the order of declaration, so moving a record, field or set changes
    // the fingerprint as much as altering one.
    Fnv f;
    f.str("tq-engine-1");
    f.str(d.name);
    for (const RecordDef& r : d.records) {
        f.num(r.type);
        f.str(r.name);
        f.num(r.size);
        for (const FieldDef& x : r.fields) {
            f.num(x.number);
            f.str(x.name);
            f.num(x.offset);
            f.num(x.width);
            f.num(static_cast<int>(x.type));
            // Only the key kind is replaced; all else is hashed alike, so the two forms differ
            // only through such keys.
            bool was_unique = earlier && x.key == KeyKind::UniqueNonEmpty;
            f.num(static_cast<int>(was_unique ? KeyKind::Unique : x.key));
        }
        for (const CompoundKeyDef& c : r.compound_keys) {
            f.num(c.number);
            f.str(c.name);
            f.num(static_cast<int>(c.key));
            for (int32_t p : c.parts)
                f.num(p);
        }
    }
    for (const SetDef& s : d.sets) {
        f.num(s.number);
        f.str(s.name);
        f.num(s.owner);
        f.num(static_cast<int>(s.order));
        for (int32_t m : s.members)
            f.num(m);
        // Marks the end of the members. Without it, a number moved from the end of the members to
        // the start of the sort fields would give the same hash. Member types start at 10000, so
        // -1 cannot be one.
        f.num(-1);
        for (int32_t m : s.sort_fields)
            f.num(m);
    }
    for (const FileDef& x : d.files) {
        f.num(x.number);
        f.str(x.name);
        f.num(static_cast<int>(x.kind));
        for (int32_t i : x.items)
            f.num(i);
    }
    // 16 hex digits and the closing zero; the padding keeps the length the same for small hashes.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(f.h));
    return buf;
}

// Builds the tables; returns an empty string or the first fault found.
std::string compile(const Dictionary& d, DictInfo& info)
{
    // Puts the dictionary's name in front of each message, or "?" when the name itself is missing.
    auto fault = [&](const std::string& s) {
        return std::string(d.name ? d.name : "?") + ": " + s;
    };
    if (!valid_name(d.name))
        return fault("database name must be 1-31 of A-Z a-z 0-9 _ -");
    // The tables keep pointers into `d` and its records, fields, sets and files, so the dictionary
    // must stay unchanged in memory for as long as it is registered.
    info.def = &d;
    bool skipping = false;  // a key skips empty texts
    for (const RecordDef& r : d.records) {
        std::string rn = r.name ? r.name : "?";
        if (r.name == nullptr || !valid_name(r.name))
            return fault("bad record name " + rn);
        if (r.type < 10000 || r.type > 10999)
            return fault("record " + rn + ": type must be 10000 + n");
        if (r.size == 0)
            return fault("record " + rn + ": size 0");
        if (info.records.count(r.type))
            return fault("record type " + std::to_string(r.type) + " twice");
        if (info.record_by_name.count(rn))
            return fault("record name " + rn + " twice");
        auto ri = std::make_unique<RecordInfo>();
        ri->def = &r;
        // The record's index, which also fixes its field numbers: type 10003 gives n = 3 and
        // fields 3000 to 3999.
        int32_t n = r.type - 10000;
        std::set<std::string> names;
        for (const FieldDef& x : r.fields) {
            std::string fn = x.name ? x.name : "?";
            std::string where = "field " + std::to_string(x.number) + " (" + fn + ")";
            if (x.name == nullptr || *x.name == '\0')
                return fault(where + ": no name");
            if (!names.insert(fn).second)
                return fault(where + ": name twice in " + rn);
            // The test for negative numbers matters for n = 0: division truncates toward zero, so
            // -5 / 1000 is 0 and would pass the first test.
            if (x.number / 1000 != n || x.number < 0)
                return fault(where + ": number must be " + std::to_string(n) + "*1000+k");
            // Fields and keys share one range of numbers, so a number given to a field cannot also
            // name a compound key.
            if (info.fields.count(x.number) || info.keys.count(x.number))
                return fault(where + ": number twice");
            if (x.width == 0 || x.offset + x.width > r.size)
                return fault(where + ": outside the record");
            uint32_t w = width_of(x.type);
            if (w != 0 && w != x.width)
                return fault(where + ": width does not fit its type");
            if (x.key != KeyKind::None && x.width > MAX_KEY)
                return fault(where + ": key too wide");
            if (x.key == KeyKind::UniqueNonEmpty && x.type != FieldType::Text)
                return fault(where + ": UniqueNonEmpty is for text fields");
            info.fields[x.number] = &x;
            info.field_rec[x.number] = ri.get();
            if (x.key != KeyKind::None) {
                auto k = std::make_unique<KeyInfo>();
                k->number = x.number;
                // UniqueNonEmpty is split into Unique plus a flag, so code that checks uniqueness
                // has only one kind to look for.
                k->skips_empty = x.key == KeyKind::UniqueNonEmpty;
                k->kind = k->skips_empty ? KeyKind::Unique : x.key;
                // This pointer stays valid when `ri` is moved into info.records below, since only
                // the unique_ptr moves and not the object.
                k->rec = ri.get();
                k->parts = {&x};
                // A plain pointer: info.keys owns the key.
                ri->keys.push_back(k.get());
                if (k->kind == KeyKind::Unique)
                    ri->has_unique = true;
                skipping = skipping || k->skips_empty;
                info.keys[x.number] = std::move(k);
            }
        }
        // Compound keys come after the fields of their record because each part is looked up among
        // them. A part must belong to the same record.
        for (const CompoundKeyDef& c : r.compound_keys) {
            std::string where = "compound key " + std::to_string(c.number);
            if (c.number / 1000 != n)
                return fault(where + ": number must be " + std::to_string(n) + "*1000+k");
            if (info.fields.count(c.number) || info.keys.count(c.number))
                return fault(where + ": number twice");
            if (c.key == KeyKind::None || c.key == KeyKind::UniqueNonEmpty || c.parts.empty())
                return fault(where + ": needs parts and a key kind Unique or Duplicates");
            auto k = std::make_unique<KeyInfo>();
            k->number = c.number;
            k->kind = c.key;
            k->rec = ri.get();
            k->compound = true;
            size_t total = 0;
            for (int32_t p : c.parts) {
                auto it = info.fields.find(p);
                if (it == info.fields.end() || info.field_rec[p] != ri.get())
                    return fault(where + ": part " + std::to_string(p) + " is no field of " + rn);
                k->parts.push_back(it->second);
                total += it->second->width;
            }
            // The limit applies to the parts together: each may fit alone and the key still be too
            // wide.
            if (total > MAX_KEY)
                return fault(where + ": too wide");
            ri->keys.push_back(k.get());
            if (c.key == KeyKind::Unique)
                ri->has_unique = true;
            info.keys[c.number] = std::move(k);
        }
        info.record_by_name[rn] = ri.get();
        // The index is grown with null entries, so types 10000 and 10002 alone leave a null at 1.
        if (info.rec_index.size() <= static_cast<size_t>(n))
            info.rec_index.resize(static_cast<size_t>(n) + 1, nullptr);
        info.rec_index[static_cast<size_t>(n)] = ri.get();
        info.records[r.type] = std::move(ri);
    }
    // Sets are read after all records, so a set may name an owner or member wherever it is
    // declared.
    for (const SetDef& s : d.sets) {
        std::string sn = s.name ? s.name : "?";
        std::string where = "set " + std::to_string(s.number) + " (" + sn + ")";
        if (s.name == nullptr || !valid_name(s.name))
            return fault(where + ": bad name");
        if (s.number < 20000 || s.number > 20999)
            return fault(where + ": number must be 20000 + n");
        if (info.sets.count(s.number))
            return fault(where + ": number twice");
        if (info.set_by_name.count(sn))
            return fault(where + ": name twice");
        auto si = std::make_unique<SetInfo>();
        si->def = &s;
        // A system set has no owner record, so it needs no owner type and is entered in no
        // record's `owns`.
        si->system = s.owner == SYSTEM;
        if (!si->system && !info.record(s.owner))
            return fault(where + ": no owner type " + std::to_string(s.owner));
        for (int32_t m : s.members)
            if (!info.record(m))
                return fault(where + ": no member type " + std::to_string(m));
        if (s.order == SetOrder::Sorted) {
            // One member type only, because the sort fields are fields of one record and could not
            // be read from another.
            if (s.members.size() != 1 || s.sort_fields.empty())
                return fault(where + ": a sorted set needs one member type and sort fields");
            const RecordInfo* mr = info.record(s.members[0]);
            // Starts at 8 for the bytes that follow the sort fields in a stored order value;
            // resort_member builds the whole value in a buffer of MAX_KEY.
            size_t total = 8;
            for (int32_t f : s.sort_fields) {
                auto it = info.fields.find(f);
                if (it == info.fields.end() || info.field_rec[f] != mr)
                    return fault(where + ": sort field " + std::to_string(f) +
                                 " is no field of the member");
                si->sort.push_back(it->second);
                total += it->second->width;
            }
            if (total > MAX_KEY)
                return fault(where + ": sort fields too wide");
        } else if (!s.sort_fields.empty()) {
            return fault(where + ": sort fields on an insertion-order set");
        }
        if (!si->system)
            const_cast<RecordInfo*>(info.record(s.owner))->owns.push_back(si.get());
        for (int32_t m : s.members) {
            auto* mr = const_cast<RecordInfo*>(info.record(m));
            mr->member_of.push_back(si.get());
            if (s.order == SetOrder::Sorted)
                mr->sorted_in.push_back(si.get());
        }
        info.set_by_name[sn] = si.get();
        size_t sx = static_cast<size_t>(s.number - 20000);
        if (info.set_index.size() <= sx)
            info.set_index.resize(sx + 1, nullptr);
        info.set_index[sx] = si.get();
        info.sets[s.number] = std::move(si);
    }
    for (const FileDef& x : d.files) {
        std::string where = "file " + std::to_string(x.number);
        if (info.files.count(x.number))
            return fault(where + ": number twice");
        for (int32_t i : x.items) {
            // The items of a data file are record types, those of any other file are key numbers.
            // initfile uses the looked-up record without a null test and relies on this check.
            bool ok = x.kind == FileKind::Data ? info.record(i) != nullptr : info.key(i) != nullptr;
            if (!ok)
                return fault(where + ": item " + std::to_string(i) + " not in the dictionary");
        }
        info.files[x.number] = &x;
    }
    info.fingerprint = fingerprint(d, false);
    // Without a key that skips empty texts both forms would be equal, so the second is made only
    // when needed.
    if (skipping)
        info.earlier_fingerprint = fingerprint(d, true);
    return {};
}

}  // namespace

const DictInfo* find_dict_info(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (auto& d : registry())
        if (std::strcmp(d->def->name, name) == 0)
            return d.get();
    return nullptr;
}

// Compares addresses, not contents: an equal copy of a dictionary at another address is not found.
const DictInfo* dict_info_of(const Dictionary* def)
{
    for (auto& d : registry())
        if (d->def == def)
            return d.get();
    return nullptr;
}

}  // namespace detail

using namespace detail;

int16_t register_dictionary(const Dictionary& d)
{
    // Registering the same object again succeeds and changes nothing, so several callers may each
    // do it. A different object under a name already taken is refused below.
    if (dict_info_of(&d))
        return result(DONE);
    if (d.name && find_dict_info(d.name))
        return fail(E_BAD_DB, std::string("dictionary ") + d.name + " registered twice");
    // Compiled on its own and added only when no fault was found; otherwise the half-built tables
    // are dropped and the registry stays as it was. This also guarantees the name that
    // find_dict_info compares without a null test.
    auto info = std::make_unique<DictInfo>();
    std::string err = compile(d, *info);
    if (!err.empty())
        return fail(E_BAD_DB, "bad dictionary " + err);
    registry().push_back(std::move(info));
    return result(DONE);
}

const Dictionary* find_dictionary(const char* name)
{
    const DictInfo* d = find_dict_info(name);
    return d ? d->def : nullptr;
}

int dictionary_count()
{
    return static_cast<int>(registry().size());
}

// Indexes follow the order of registration, and nothing here removes an entry, so an index keeps
// its dictionary. An index out of range gives null.
const Dictionary* dictionary_at(int i)
{
    if (i < 0 || i >= dictionary_count())
        return nullptr;
    return registry()[static_cast<size_t>(i)]->def;
}

}  // namespace engine
