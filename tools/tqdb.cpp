// tqdb: creates, dumps, imports and checks the engine's databases.
#include "tools/tqdb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/admin.h"
#include "engine/db.h"
#include "kit/charset.h"
#include "tools/import_scratch.h"

namespace {

// A text of the dump: every byte as its CP437 glyph, the control bytes
// 0x01-0x1F and 0x7F too, so that a text stays on its line and every byte
// but NUL (which ends a text) comes back on import.
std::string glyphs(std::string_view cp437)
{
    std::string out;
    char b[4];
    // The encoder fills b and returns the length while the arguments are evaluated, so b is ready
    // when append reads it. Byte 0x01, for instance, becomes U+263A, three bytes long.
    for (char ch : cp437)
        out.append(b, kit::utf8_encode(kit::cp437_to_unicode(static_cast<unsigned char>(ch)), b));
    return out;
}

// A text of an import line in CP437: the glyphs give their bytes; a control
// character itself or one without a CP437 form is refused, *why names it.
bool from_glyphs(std::string_view utf8, std::string* out, std::string* why)
{
    out->clear();
    // A byte of 0x80 or above ends this loop whether char is signed (it is negative then) or
    // unsigned (it is above 0x7F).
    while (!utf8.empty() && utf8[0] >= 0x20 && utf8[0] < 0x7F) {  // ASCII is itself
        out->push_back(utf8[0]);
        utf8.remove_prefix(1);
    }
    while (!utf8.empty()) {
        char32_t c;
        size_t n = kit::utf8_decode(utf8, &c);
        if (n == 0) {
            *why = "not UTF-8";
            return false;
        }
        // Control characters get -1 without a look at the table and so end in the refusal below: a
        // tab inside the quotes is told as U+0009.
        int b = c < 0x20 || c == 0x7F ? -1 : kit::unicode_to_cp437(c);
        if (b < 0) {
            char name[32];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
            *why = std::string(name) + " has no CP437 form";
            return false;
        }
        out->push_back(static_cast<char>(b));
        utf8.remove_prefix(n);
    }
    return true;
}

const char HELP[] =
    "tqdb - the database utility of the engine\n"
    "\n"
    "  tqdb init [--dict DICT] NAME...   create empty databases (never overwrites);\n"
    "                                    --dict makes them with dictionary DICT\n"
    "  tqdb dump NAME [RECORD]           print every record (or those of one type)\n"
    "  tqdb import NAME FILE             store the records of FILE, all or nothing\n"
    "  tqdb check NAME...                check keys and set links against the records\n"
    "  tqdb move [NAME...]               move databases kept in files of their own (the\n"
    "                                    layout before tqshop.db) into tqshop.db, all or\n"
    "                                    nothing; no NAME: every one of the shop's\n"
    "\n"
    "Databases are in the directory $DBFPATH (default: the current one): their tables\n"
    "in the shop file tqshop.db, and for each a lock file NAME. A database made with\n"
    "--dict is one file NAME of its own, as every database was before tqshop.db.\n"
    "The move copies every record, key and set link in one transaction and then puts\n"
    "the lock files in place of the old files; it is refused, with nothing changed,\n"
    "while a program has one of them open. Cut short, it is finished by running it\n"
    "again. Compare `tqdb dump NAME` before and after.\n"
    "\n"
    "Line format of dump and import (UTF-8, one record a line):\n"
    "  RECORD dba=N field=value ... @connect=SET:OWNER ...\n"
    "  - fields in dictionary order; a field left out is zero / empty\n"
    "  - texts double-quoted, '\\\"' and '\\\\' inside escaped with '\\'; stored in CP437,\n"
    "    so a character without a CP437 form is refused; numbers in decimal\n"
    "  - @connect=SET:OWNER makes the record a member of SET owned by the record\n"
    "    whose dba is OWNER (0 for a set owned by the system); members join in\n"
    "    the order of the lines\n"
    "  - on import dba= and OWNER are labels local to the file (any word without\n"
    "    blanks, digits too): the records get new addresses, and an OWNER refers\n"
    "    to the record that carries that label anywhere in the file\n"
    "  - the labels are kept in a scratch file of the temporary directory\n"
    "    ($TMPDIR, else /var/tmp or /tmp), not in memory: a big file needs room there\n"
    "  - empty lines and lines beginning with '#' are skipped\n"
    "A bad line is reported with its number and nothing is stored.\n";

// The streams are borrowed from the caller of tqdb_run and are not closed here.
struct Out {
    FILE* out;
    FILE* err;
};

int usage(Out& o)
{
    // Status 2 marks a wrong command line, as against 1 for a command that failed. The help
    // command prints the same text to the normal output and returns 0.
    std::fputs(HELP, o.err);
    return 2;
}

// Nonzero means failure, already reported. After a 0 the caller owes an engine::close().
int open_one(Out& o, const char* name)
{
    if (engine::open(name, "x") != 0) {
        std::fprintf(o.err, "tqdb: %s: %d %s\n", name, engine::status_word,
                     kit::to_utf8(engine::last_message()).c_str());
        return 1;
    }
    return 0;
}

// The result points into the dictionary and is null when no name fits. The importer keeps it from
// line to line, so the dictionary must stay in place meanwhile.
const engine::RecordDef* record_named(const engine::Dictionary& d, const std::string& name)
{
    for (const auto& r : d.records)
        if (name == r.name)
            return &r;
    return nullptr;
}
const engine::RecordDef* record_of(const engine::Dictionary& d, int32_t type)
{
    for (const auto& r : d.records)
        if (r.type == type)
            return &r;
    return nullptr;
}
const engine::SetDef* set_named(const engine::Dictionary& d, const std::string& name)
{
    // The loop variable has to stay a reference: owner_of turns the address returned here into an
    // index, which a copy would break.
    for (const auto& s : d.sets)
        if (name == s.name)
            return &s;
    return nullptr;
}
const engine::SetDef* set_of(const engine::Dictionary& d, int32_t number)
{
    for (const auto& s : d.sets)
        if (s.number == number)
            return &s;
    return nullptr;
}

std::string quote(std::string_view cp437)
{
    std::string u = glyphs(cp437), q = "\"";
    // Escaping byte by byte works on UTF-8, because the bytes of a longer character are all 0x80
    // or above and never look like a quote or a backslash.
    for (char c : u) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + "\"";
}

std::string field_value(const engine::FieldDef& f, const uint8_t* rec)
{
    const uint8_t* p = rec + f.offset;
    switch (f.type) {
    case engine::FieldType::Text:
        // The text ends at its first NUL or at the field's width, so a text that fills its field
        // needs no terminator.
        return quote(std::string_view(reinterpret_cast<const char*>(p),
                                      strnlen(reinterpret_cast<const char*>(p), f.width)));
    case engine::FieldType::Char:
        // A zero byte is written as an empty text, which the import turns back into zero.
        return quote(std::string_view(reinterpret_cast<const char*>(p), p[0] ? 1 : 0));
    case engine::FieldType::Int16: {
        int16_t v;
        // Copied instead of read through a cast pointer, since an offset in a byte buffer need not
        // suit the alignment of the type.
        std::memcpy(&v, p, 2);
        return std::to_string(v);
    }
    case engine::FieldType::Int32: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return std::to_string(v);
    }
    }
    return "";
}

int cmd_init(Out& o, int argc, char** argv)
{
    const char* dict = nullptr;
    int i = 0;
    // One --dict holds for all the names after it: "--dict A B C" makes B and C, both with
    // dictionary A.
    if (i < argc && std::strcmp(argv[i], "--dict") == 0) {
        if (i + 1 >= argc)
            return usage(o);
        dict = argv[i + 1];
        i += 2;
    }
    if (i >= argc)
        return usage(o);
    int rc = 0;
    for (; i < argc; ++i) {
        // A database named apart from its dictionary is not one of the
        // shop's (a test database): it is a file of its own.
        if (engine::create_database(argv[i], dict ? dict : argv[i], dict != nullptr) != 0) {
            std::fprintf(o.err, "tqdb: %s: %s\n", argv[i],
                         kit::to_utf8(engine::last_message()).c_str());
            // Remembered without stopping, so that the remaining names still get their databases.
            rc = 1;
        }
    }
    return rc;
}

int cmd_dump(Out& o, int argc, char** argv)
{
    if (argc < 1 || argc > 2)
        return usage(o);
    if (open_one(o, argv[0]))
        return 1;
    const engine::Dictionary& d = *engine::db_dictionary(0);
    // Stays 0 when no record type was named, which makes the scan return records of all types.
    int32_t only = 0;
    if (argc == 2) {
        const engine::RecordDef* r = record_named(d, argv[1]);
        if (!r) {
            std::fprintf(o.err, "tqdb: no record %s in %s\n", argv[1], d.name);
            engine::close();
            return 1;
        }
        only = r->type;
    }
    uint32_t cap = 0;
    // One buffer serves the whole scan, so it takes the size of the largest record in the
    // dictionary.
    for (const auto& r : d.records)
        cap = r.size > cap ? r.size : cap;
    std::vector<uint8_t> buf(cap);
    std::vector<engine::Membership> ms;
    engine::DbAddr at = 0, dba;
    int32_t type;
    int16_t s;
    // Each round goes on from the address found in the last one, starting from 0.
    while ((s = engine::scan_records(at, only, &dba, &type, buf.data(), cap, 0)) == 0) {
        at = dba;
        const engine::RecordDef* r = record_of(d, type);
        // A type the dictionary does not know still gets a line with its address, under the name
        // "?" and without fields.
        std::string line = std::string(r ? r->name : "?") + " dba=" + std::to_string(dba);
        if (r)
            for (const auto& f : r->fields)
                line += std::string(" ") + f.name + "=" + field_value(f, buf.data());
        // Leaves the loop with s still 0. Below, only NOT_FOUND counts as the regular end, so this
        // break gives status 1 as well. Lines printed before it stay printed.
        if (engine::memberships(dba, &ms, 0) != 0)
            break;
        for (const auto& m : ms) {
            const engine::SetDef* sd = set_of(d, m.set);
            line +=
                std::string(" @connect=") + (sd ? sd->name : "?") + ":" + std::to_string(m.owner);
        }
        std::fprintf(o.out, "%s\n", line.c_str());
    }
    int rc = s == engine::NOT_FOUND ? 0 : 1;
    if (rc)
        std::fprintf(o.err, "tqdb: %s\n", kit::to_utf8(engine::last_message()).c_str());
    engine::close();
    return rc;
}

// The set connections of one import line.
struct Connect {
    const engine::SetDef* set;
    std::string owner;  // label
    // Set by connect_line when the owner's label is not known yet; its joining loop then passes
    // over this entry.
    bool waits;         // for an owner given further on
};

// Stores the lines of an import file as they come, their set connections
// with them: a connection whose owner comes later waits in the scratch
// file until the owner's line, so every set gets its members in the order
// of the lines. The caller's transaction makes it all or nothing.
class Importer {
 public:
    // There is one owner label for each set, empty at first. An empty label matches no connection
    // of an owned set, because line() refuses one without an owner.
    Importer(Out& o, const engine::Dictionary& d) : o_(o), d_(d), owner_of_(d.sets.size()) {}

    // scratch_failed reports and returns false, so the result is true only when the scratch file
    // is open.
    bool open() { return scratch_.open() || scratch_failed(); }

    // Parses the line to its end before anything is stored, then stores the record, keeps its
    // label, serves the connections that waited for it and makes its own. Blank lines and comments
    // give true. A false comes after the error was reported, and the caller must then abort the
    // transaction, since the record may already be stored.
    bool line(const std::string& text, int no)
    {
        size_t i = 0;
        // The carriage return counts as a blank, so files with CRLF line ends are read too.
        auto blank = [&](size_t at) {
            return text[at] == ' ' || text[at] == '\t' || text[at] == '\r';
        };
        auto skip = [&] {
            while (i < text.size() && blank(i))
                ++i;
        };
        skip();
        if (i == text.size() || text[i] == '#')
            return true;
        size_t start = i;
        while (i < text.size() && !blank(i))
            ++i;
        std::string_view rname(text.data() + start, i - start);
        // Tries the record type of the line before, which saves a search through the dictionary
        // while one type goes on.
        if (!last_ || rname != last_->name)
            last_ = record_named(d_, std::string(rname));
        const engine::RecordDef* r = last_;
        if (!r)
            return bad(no, "unknown record " + std::string(rname));
        // The zeros also end short texts, because put copies only the bytes given.
        rec_.assign(r->size, 0);
        given_.assign(r->fields.size(), false);
        connects_.clear();
        std::string label;
        size_t hint = 0;  // fields mostly come in dictionary order
        while (true) {
            skip();
            if (i >= text.size())
                break;
            start = i;
            while (i < text.size() && text[i] != '=' && text[i] != ' ')
                ++i;
            // The name must touch its '=': "name =5" is refused, as the search stopped at the
            // blank.
            if (i >= text.size() || text[i] != '=')
                return bad(no, "expected name=value at '" + text.substr(start) + "'");
            std::string_view name(text.data() + start, i - start);
            ++i;
            value_.clear();
            bool quoted = i < text.size() && text[i] == '"';
            if (quoted) {
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    char c = text[i++];
                    // The byte after a backslash is taken as it is, so a backslash and n give the
                    // letter n and not a line feed. A backslash at the very end of the line is
                    // kept as text, and the text then counts as not closed.
                    if (c == '\\' && i < text.size()) {
                        value_ += text[i++];
                    } else if (c == '"') {
                        closed = true;
                        break;
                    } else {
                        value_ += c;
                    }
                }
                if (!closed)
                    return bad(no, "text of " + std::string(name) + " not closed with '\"'");
                // Refuses something glued to the closing quote, such as name="ab"c.
                if (i < text.size() && !blank(i))
                    return bad(no, "blank expected after the text of " + std::string(name));
            } else {
                start = i;
                while (i < text.size() && !blank(i))
                    ++i;
                value_.assign(text, start, i - start);
            }
            if (name == "dba") {
                // An empty label is refused because an empty string stands for "no dba given"
                // further down. A record without a label is stored, but no line can name it as
                // owner.
                if (quoted || value_.empty())
                    return bad(no, "dba needs a label");
                if (!label.empty())
                    return bad(no, "dba given twice");
                label = value_;
                continue;
            }
            if (name == "@connect") {
                // Without a colon the whole value is the set's name and the owner is empty, which
                // only a set owned by the system accepts.
                size_t colon = value_.find(':');
                std::string sname = value_.substr(0, colon);
                const engine::SetDef* s = set_named(d_, sname);
                if (!s)
                    return bad(no, "unknown set " + sname);
                std::string owner = colon == std::string::npos ? "" : value_.substr(colon + 1);
                if (s->owner == engine::SYSTEM) {
                    if (!owner.empty() && owner != "0")
                        return bad(no, "set " + sname + " is owned by the system: use :0");
                } else if (owner.empty() || owner == "0") {
                    return bad(no, "set " + sname + " needs an owner label");
                }
                connects_.push_back({s, owner, false});
                continue;
            }
            // Tries the field after the last one found, then searches from the first. With fields
            // A, B, C and a line giving A and C, the hint after A is 1; B does not match, the
            // search finds C at 2, and the hint becomes 3.
            size_t fi = hint < r->fields.size() && name == r->fields[hint].name ? hint : 0;
            while (fi < r->fields.size() && name != r->fields[fi].name)
                ++fi;
            if (fi == r->fields.size())
                return bad(no, "unknown field " + std::string(name) + " of " + r->name);
            // Refused instead of letting the later value win, as a short second text would leave
            // the tail of the first behind it.
            if (given_[fi])
                return bad(no, "field " + std::string(name) + " given twice");
            given_[fi] = true;
            hint = fi + 1;
            if (!put(r->fields[fi], value_, quoted, rec_.data(), no))
                return false;
        }
        int16_t s = engine::fillnew(r->type, rec_.data(), 0);
        if (s == engine::DUPLICATE)
            return bad(no, std::string("a unique key of this ") + r->name + " is taken");
        if (s != 0)
            return bad(no, engine::last_message());
        engine::DbAddr dba = 0;
        // Fetched at once, while the new record is the current one; the connections below move to
        // other records.
        engine::crget(&dba, 0);
        if (!label.empty()) {
            // Kept before the line's own connections are made, so a line that names itself as
            // owner finds its label at once.
            int kept = scratch_.keep(label, dba);
            if (kept < 0)
                return bad(no, scratch_.error());
            if (kept == 0)
                return bad(no, "label " + label + " given twice");
            // Members named on earlier lines join this new owner here, ahead of those from this
            // line and later ones, which keeps them in line order.
            if (!connect_waiting(label, dba, no))
                return false;
        }
        return connect_line(dba, no);
    }

    // After the last line: a connection still waiting has no owner.
    bool finish()
    {
        ImportScratch::Waiting w;
        int got = scratch_.first_waiting(&w);
        if (got < 0)
            return scratch_failed();
        // One connection is reported, the one that has waited longest, with the number of the line
        // that asked for it.
        return got == 0 || bad(w.line, "no record with dba=" + w.label);
    }

 private:
    // Makes the record `label` (at `owner`) the current owner of `set`,
    // unless it is already; the current record is then another one.
    bool own(const engine::SetDef& set, const std::string& label, engine::DbAddr owner, int no)
    {
        std::string& current = owner_of(set);
        // Comparing labels is enough, because keep refuses a label given twice: one label is one
        // record.
        if (current == label)
            return true;
        // Two steps: crset makes the owner the current record, then setor makes the current record
        // the owner in the set.
        if (engine::crset(&owner, 0) != 0)
            return bad(no, engine::last_message());
        if (engine::setor(set.number, 0) != 0)
            return bad(no, "dba=" + label + " cannot own " + set.name);
        // Changed only after both steps worked, so the label never names an owner that was
        // refused.
        current = label;
        return true;
    }

    std::string& owner_of(const engine::SetDef& set)
    {
        // The distance from the first set is the index, so set must be an element of d_.sets
        // itself, as set_named and set_of return it. The third set gives 2.
        return owner_of_[static_cast<size_t>(&set - d_.sets.data())];
    }

    // Relies on what was set before: the current record is the member, and for an owned set own()
    // has placed its owner.
    bool join(const engine::SetDef& set, int no)
    {
        if (engine::connect(set.number, 0) != 0)
            return bad(no, std::string(set.name) + ": " + engine::last_message());
        return true;
    }

    // The connections of earlier lines that waited for `label`, just stored
    // at `self`, which is current again afterwards.
    bool connect_waiting(const std::string& label, engine::DbAddr self, int no)
    {
        if (!scratch_.any_waiting())
            return true;
        bool moved = false;
        // For each waiting row self becomes the owner, which costs something only at the first row
        // of a set, and then the member is made current and joined. Errors carry the line that
        // asked for the connection, not the present one.
        int got = scratch_.take_waiting(label, [&](const ImportScratch::Waiting& w) {
            const engine::SetDef* set = set_of(d_, w.set);
            moved = true;
            if (!own(*set, label, self, w.line))
                return false;
            if (engine::crset(&w.member, 0) != 0)
                return bad(w.line, engine::last_message());
            return join(*set, w.line);
        });
        if (got < 0)
            return bad(no, scratch_.error());
        // The callback has already reported its error, so no second message is printed.
        if (got == 0)
            return false;
        // With no row handed over the current record has not moved and needs no return.
        if (moved && engine::crset(&self, 0) != 0)
            return bad(no, engine::last_message());
        return true;
    }

    // The line's own connections of record `self`, the current record: the
    // owners first (each set keeps its own), then the joins.
    bool connect_line(engine::DbAddr self, int no)
    {
        bool moved = false;
        for (Connect& c : connects_) {
            // Nothing to place for a system set, nor when the set's current owner already has this
            // label: a run of lines with the same owner looks it up only once.
            if (c.set->owner == engine::SYSTEM || owner_of(*c.set) == c.owner)
                continue;
            engine::DbAddr owner = 0;
            int found = scratch_.find(c.owner, &owner);
            if (found < 0)
                return bad(no, scratch_.error());
            if (found == 0) {
                // The member's address goes to the scratch file under the owner's label.
                // connect_waiting makes the connection when that label comes, and finish() reports
                // it when it never does.
                c.waits = true;
                if (!scratch_.wait(c.owner, c.set->number, self, no))
                    return bad(no, scratch_.error());
                continue;
            }
            if (!own(*c.set, c.owner, owner, no))
                return false;
            moved = true;
        }
        // own() left an owner as the current record, while the joins need self.
        if (moved && engine::crset(&self, 0) != 0)
            return bad(no, engine::last_message());
        // Joining in a second loop lets one return to self serve all the sets of the line.
        for (const Connect& c : connects_)
            if (!c.waits && !join(*c.set, no))
                return false;
        return true;
    }

    // The scratch file failed, not a line.
    bool scratch_failed()
    {
        std::fprintf(o_.err, "tqdb: %s\n", scratch_.error().c_str());
        return false;
    }

    // Returns false each time, so that a caller can report and fail in one statement.
    bool bad(int no, const std::string& what)
    {
        std::fprintf(o_.err, "tqdb: line %d: %s\n", no, kit::to_utf8(what).c_str());
        return false;
    }

    bool put(const engine::FieldDef& f, const std::string& value, bool quoted, uint8_t* rec, int no)
    {
        uint8_t* p = rec + f.offset;
        // The quotes must agree with the field's type: texts need them, and numbers are refused
        // with them.
        if (f.type == engine::FieldType::Text || f.type == engine::FieldType::Char) {
            if (!quoted)
                return bad(no, std::string("the text of ") + f.name + " must be in double quotes");
            std::string& cp = text_;
            std::string why;
            if (!from_glyphs(value, &cp, &why))
                return bad(no, std::string(f.name) + ": " + why);
            // Measured in CP437, one byte a character, not in the bytes of the file. A text
            // exactly as long as the field fits, without a NUL, and field_value reads it back so.
            if (cp.size() > f.width)
                return bad(no, std::string(f.name) + ": text of " + std::to_string(cp.size()) +
                                   " characters, room for " + std::to_string(f.width));
            std::memcpy(p, cp.data(), cp.size());
            return true;
        }
        if (quoted || value.empty())
            return bad(no, std::string(f.name) + ": a number expected");
        // strtoll sets errno on overflow but does not clear it, so an old value would look like a
        // bad number. The test of end catches trailing characters, as in 12x.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(value.c_str(), &end, 10);
        if (errno || *end != '\0')
            return bad(no, std::string(f.name) + ": bad number " + value);
        if (f.type == engine::FieldType::Int16) {
            // Checked before the cast, which would change the value silently: 40000 is refused
            // here but fits a 32-bit field.
            if (v < INT16_MIN || v > INT16_MAX)
                return bad(no, std::string(f.name) + ": " + value + " does not fit 16 bits");
            int16_t x = static_cast<int16_t>(v);
            std::memcpy(p, &x, 2);
        } else {
            if (v < INT32_MIN || v > INT32_MAX)
                return bad(no, std::string(f.name) + ": " + value + " does not fit 32 bits");
            int32_t x = static_cast<int32_t>(v);
            std::memcpy(p, &x, 4);
        }
        return true;
    }

    Out& o_;
    const engine::Dictionary& d_;
    ImportScratch scratch_;
    std::vector<std::string> owner_of_;  // label of each set's current owner
    // Reused from line to line.
    const engine::RecordDef* last_ = nullptr;
    std::vector<uint8_t> rec_;
    std::vector<bool> given_;
    std::vector<Connect> connects_;
    std::string value_, text_;
};

// The lines of an import file, read to its end or to the first error: a
// file that cannot be read wholly is never taken as a shorter one.
class LineReader {
 public:
    static constexpr size_t MAX_LINE = 1 << 20;

    // Opens `path`; false with *why set when it is no file to read.
    bool open(const char* path, std::string* why)
    {
        // When a later test fails, the descriptor stays in fd_ and the destructor closes it.
        fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
            *why = std::strerror(errno);
            return false;
        }
        // Opening a directory for reading can succeed, so the type is tested here. A FIFO passes,
        // which lets another program's output be imported.
        if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
            *why = "not a regular file";
            return false;
        }
        return true;
    }
    ~LineReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Next line without its LF: 1, 0 at the end, -1 on an error (*why).
    int next(std::string* line, std::string* why)
    {
        line->clear();
        while (true) {
            // Takes what the buffer holds up to the line feed. Without one the rest of the buffer
            // is appended and the loop reads on, so a line may span several reads.
            const char* lf = static_cast<const char*>(std::memchr(buf_ + at_, '\n', end_ - at_));
            size_t n = lf ? static_cast<size_t>(lf - (buf_ + at_)) : end_ - at_;
            line->append(buf_ + at_, n);
            at_ += n;
            // Tested after each piece, so line can pass the limit by at most one buffer before it
            // is refused. A file without line feeds therefore cannot fill the memory.
            if (line->size() > MAX_LINE) {
                *why = "a line longer than " + std::to_string(MAX_LINE) + " bytes";
                return -1;
            }
            if (lf) {
                ++at_;
                return 1;
            }
            ssize_t got = ::read(fd_, buf_, sizeof buf_);
            // The buffer is used up at this point, so the extra round after an interrupted read
            // appends nothing twice.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                *why = std::string("read error: ") + std::strerror(errno);
                return -1;
            }
            at_ = 0;
            end_ = static_cast<size_t>(got);
            // A last line without a line feed is still handed out; the call after it finds nothing
            // and returns 0.
            if (got == 0)
                return line->empty() ? 0 : 1;
        }
    }

 private:
    int fd_ = -1;
    char buf_[1 << 16];
    size_t at_ = 0, end_ = 0;
};

int cmd_import(Out& o, int argc, char** argv)
{
    if (argc != 2)
        return usage(o);
    // Put on the heap because the reader holds a buffer of 65536 bytes.
    auto in = std::make_unique<LineReader>();
    std::string why;
    // Opened before the database, so a file that cannot be read ends the command with nothing to
    // close.
    if (!in->open(argv[1], &why)) {
        std::fprintf(o.err, "tqdb: cannot read %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    if (open_one(o, argv[0]))
        return 1;
    Importer imp(o, *engine::db_dictionary(0));
    // The scratch file comes first: when it cannot be opened, no transaction is begun.
    bool ok = imp.open() && engine::tx_begin("import") == 0;
    std::string text;
    int no = 0, got = 1;
    // got keeps how the reading ended, 0 for the end of the file and -1 for an error, and stays 1
    // when a line was refused. Blank and comment lines are counted too, so the numbers in messages
    // match the file.
    while (ok && (got = in->next(&text, &why)) == 1)
        ok = imp.line(text, ++no);
    // A read error must stop the import here; otherwise the lines read so far would be committed
    // as if they were the whole file.
    if (ok && got < 0) {
        std::fprintf(o.err, "tqdb: %s: %s after line %d\n", argv[1], why.c_str(), no);
        ok = false;
    }
    // Comes before the commit, so a label that never appeared still undoes everything.
    ok = ok && imp.finish();
    if (ok) {
        bool committed = false;
        // Both are needed: a call that returns 0 without having committed counts as a failure.
        ok = engine::tx_end(&committed) == 0 && committed;
        if (!ok)
            std::fprintf(o.err, "tqdb: %s\n", kit::to_utf8(engine::last_message()).c_str());
    } else if (engine::tx_active()) {
        // Undoes the lines already stored. The test above is there because a failure can come
        // before the transaction began.
        engine::tx_abort();
        std::fprintf(o.err, "tqdb: nothing stored\n");
    }
    engine::close();
    return ok ? 0 : 1;
}

int cmd_check(Out& o, int argc, char** argv)
{
    if (argc < 1)
        return usage(o);
    int rc = 0;
    for (int i = 0; i < argc; ++i) {
        if (open_one(o, argv[i])) {
            rc = 1;
            // Nothing was opened, so there is nothing to close; the next name is still checked.
            continue;
        }
        std::string report;
        if (engine::check_database(0, &report) != 0) {
            // An empty report means that the check gave no findings of its own, and the engine's
            // last message is shown in its place.
            std::fputs(kit::to_utf8(report.empty() ? engine::last_message() : report).c_str(),
                       o.err);
            std::fprintf(o.err, "tqdb: %s: check failed\n", argv[i]);
            rc = 1;
        } else {
            std::fprintf(o.out, "%s: ok\n", argv[i]);
        }
        engine::close();
    }
    return rc;
}

int cmd_move(Out& o, int argc, char** argv)
{
    // No names give an empty list, which stands for all of the shop's databases.
    std::vector<std::string> names(argv, argv + argc);
    std::string report;
    int16_t s = engine::move_to_shop(names, &report);
    // Printed before the status is looked at, so that what was reported is seen after a failure
    // too.
    std::fputs(report.c_str(), o.out);
    if (s != 0) {
        std::fprintf(o.err, "tqdb: move: %d %s\n", s, kit::to_utf8(engine::last_message()).c_str());
        return 1;
    }
    // Success with an empty report means that there was nothing to move, which is not an error.
    if (report.empty())
        std::fputs("nothing to move: no database in a file of its own\n", o.out);
    return 0;
}

}  // namespace

// Returns the exit status of the program. The dictionaries must be registered before the call, as
// the help lists those the engine holds at that moment.
int tqdb_run(int argc, char** argv, FILE* out, FILE* err)
{
    Out o{out, err};
    if (argc < 2)
        return usage(o);
    std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::fputs(HELP, out);
        std::fputs("\nDictionaries in this program:", out);
        for (int i = 0; i < engine::dictionary_count(); ++i)
            std::fprintf(out, " %s", engine::dictionary_at(i)->name);
        std::fputs("\n", out);
        return 0;
    }
    // The commands get only the arguments after their own name. The count may be 0, so each must
    // look at it before reading argv.
    if (cmd == "init")
        return cmd_init(o, argc - 2, argv + 2);
    if (cmd == "dump")
        return cmd_dump(o, argc - 2, argv + 2);
    if (cmd == "import")
        return cmd_import(o, argc - 2, argv + 2);
    if (cmd == "check")
        return cmd_check(o, argc - 2, argv + 2);
    if (cmd == "move")
        return cmd_move(o, argc - 2, argv + 2);
    return usage(o);
}
