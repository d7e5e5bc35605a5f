// The database engine: a network-model record store (records with keys,
// owner/member sets, a current record) kept in SQLite files.
//
// Every call returns its status and also leaves it in `status_word`.
// Database numbers are the positions in the open list (0, 1, 2 ...);
// CURRENT_DB means the database chosen with select_db (0 after open).
//
// Result codes:
//   0 DONE        the call did what it says
//   1 END_OF_SET  a set walk (findfm, findnm) found no (further) member;
//                 ismember: the current record is not a member
//   2 NOT_FOUND   keyfind missed; a key walk (keyfirst, keylast, keynext,
//                 keyprev) found no (further) key or the key is empty
//   3 DUPLICATE   fillnew/recwrite/crwrite would give a unique key a value
//                 that another record has; nothing was written
//   < 0           an error (texts: status_text); the error callback is
//                 called with the status and a message before the call
//                 returns. The current record, cursors and stored data are
//                 as before the call.
//
// Currency (per open database, kept across transactions and calls on other
// databases): the current record; per key field a cursor of its own; per set
// a current owner, a current member and a position in the set.
#pragma once

#include <cstdint>
#include <string>

#include "engine/dict.h"

namespace engine {

enum : int16_t {
    DONE = 0,
    END_OF_SET = 1,
    NOT_FOUND = 2,
    DUPLICATE = 3,

    E_NOT_OPEN = -1,              // no database open
    E_BAD_SET = -2,               // set number not in the dictionary
    E_BAD_RECORD = -3,            // record type not in the dictionary
    E_BAD_DB = -4,                // no dictionary for the name, or a database number not open
    E_BAD_FIELD = -5,             // field number not in the dictionary
    E_BAD_ADDRESS = -6,           // crset to an address with no record (0 included)
    E_NO_CURRENT = -7,            // no current record
    E_NO_OWNER = -8,              // set has no current owner
    E_NO_MEMBER = -9,             // set has no current member
    E_KEY_REQUIRED = -10,         // keyfind without a value
    E_BAD_MODE = -11,             // open mode other than "x"
    E_OWNS_MEMBERS = -12,         // delete_record: the record owns members
    E_IS_MEMBER = -13,            // delete_record: the record is a member of a set
    E_ALREADY_OWNED = -14,        // connect: already a member of the set
    E_COMPOUND = -15,             // crread/crwrite on a compound key
    E_NOT_CONNECTED = -16,        // discon/setmr/findco: not a member of the set
    E_NOT_KEY = -17,              // key call on a field that is no key
    E_NOT_OWNER_TYPE = -18,       // setor: record type cannot own the set
    E_NOT_MEMBER_TYPE = -19,      // connect: record type cannot be a member
    E_DICTIONARY = -21,           // the file was made with another dictionary
    E_TX_ACTIVE = -26,            // tx_begin while a transaction is open
    E_TX_NONE = -27,              // tx_end/tx_abort without a transaction
    E_EXCLUSIVE = -32,            // another program has the database open
    E_NAME = -35,                 // database name not 1-31 of [A-Za-z0-9_-], or path too long
    E_FIELD_NOT_IN_RECORD = -38,  // crread/crwrite: field of another record type
    E_NO_RECORD_TYPE = -46,       // written by programs (a record of the wrong type)
    E_NOT_CLOSED = -48,           // open while databases are open
    E_NO_SPACE = -900,            // disk full
    E_SYSTEM = -901,              // other SQLite or system error
    E_NO_MEMORY = -904,           // out of memory
    E_FILE_OPEN = -905,           // database file missing or cannot be opened
    E_CORRUPT = -910,             // file or key inconsistency
    E_BAD_FILE = -913,            // initfile: no such file number
    E_READ = -914,                // I/O error reading
    E_WRITE = -919,               // I/O error writing
};

// Status of the last call. Programs may write it (a status check reads it).
extern int16_t status_word;

// The library's text of a status (0..9, -1..-51, -900..-922), nullptr for
// any other value. English, as the shop's status dialog shows them.
const char* status_text(int16_t status);

// Called for every negative status the engine returns, before the call
// returns, with the status and a message (the status text, then details).
// The callback may end the program; the engine is consistent when it runs.
using ErrorCallback = void (*)(int16_t status, const char* message);
void set_error_callback(ErrorCallback callback);  // nullptr: none

// The message of the last negative status (empty when none yet).
const char* last_message();

// A record's database address: 4 bytes, never 0 for a record, never reused.
using DbAddr = int32_t;

inline constexpr int CURRENT_DB = -1;

// ---- Dictionaries -------------------------------------------------------
// Each program registers the dictionaries of the databases it opens, once,
// before open. The dictionary is checked (numbers, offsets, widths, keys,
// sets); a faulty one or a second dictionary under the same name is refused
// with E_BAD_DB and the callback. Registering the same object again is 0.
// The dictionary must live as long as the program (a constexpr object).
int16_t register_dictionary(const Dictionary& dictionary);
const Dictionary* find_dictionary(const char* name);  // nullptr when not registered
int dictionary_count();
const Dictionary* dictionary_at(int index);

// ---- Open, close, select ------------------------------------------------
// names: ';'-separated ("tq1db;tq5db;tq7db"), numbered 0, 1, 2 ... in order.
// mode: "x" (exclusive). Each database is the file NAME in the directory
// DBFPATH (or the current directory), made with `tqdb init`. All or nothing:
// on a failure nothing stays open. Statuses: E_BAD_MODE, E_NOT_CLOSED,
// E_NAME, E_FILE_OPEN (no such database file), E_EXCLUSIVE (another program
// has it open; never waits), E_BAD_DB (no dictionary registered for it),
// E_DICTIONARY (file made with another dictionary).
int16_t open(const char* names, const char* mode);
// What the last failed open failed on: the database (empty when it was not
// one database's, as for a bad mode) and whether that database does not
// exist at all, neither in the shop file nor as a file of its own.
struct OpenFailure {
    std::string name;
    bool missing = false;
};
const OpenFailure& last_open_failure();
// Closes every open database; an open transaction is rolled back. 0 also
// when nothing was open.
int16_t close();
int16_t select_db(int dbn);
int open_count();              // number of open databases (0 when closed)
const char* db_name(int dbn);  // open name of a database, nullptr when not open

// ---- Transactions -------------------------------------------------------
// One transaction spans every open database and is atomic and durable over
// all of them. Outside a transaction each writing call is its own durable
// transaction. A call that fails leaves nothing of itself written.
// Any negative status of a call inside a transaction marks it failed.
int16_t tx_begin(const char* name);  // E_TX_ACTIVE when one is open
// Commits; when the transaction was marked failed it is rolled back instead.
// *committed (optional) tells which happened. E_TX_NONE without one. A
// negative status with *committed true: the transaction is stored, but a
// sync after its commit point failed (the disk reported an error).
int16_t tx_end(bool* committed = nullptr);
// After a commit that failed (tx_end, or a write outside a transaction):
// true when the engine could not make sure that nothing of it is stored. The
// sync of the shop file's log failed at the commit, and again when the
// engine overwrote what the log held of it; a later open may find it stored
// or not. Otherwise a failed commit stores nothing, also after a crash or a
// power cut.
bool commit_unknown();
int16_t tx_abort();     // rolls back; E_TX_NONE without one
void tx_mark_failed();  // the open transaction's end aborts it
bool tx_active();
bool tx_failed();

// ---- Keys -----------------------------------------------------------------
// Key order: text by unsigned bytes up to the NUL (cut at the field width),
// Char by its byte, integers by signed value, compound keys part by part;
// equal keys in insertion order. Each key field has its own cursor,
// independent of the current record; it survives deletion and rewriting of
// the record it stands on. fillnew, recwrite, crset do not move cursors.
//
// keyfind: 0 found (the first of equal keys), record current, cursor on it;
//          2 missed: current record unchanged, cursor placed so that keynext
//          gives the first greater key and keyprev the last smaller one.
// keyfirst/keylast/keynext/keyprev: 0 and the record current, or 2 at the
//          end / on an empty key (cursor then unchanged). keynext/keyprev on
//          a cursor that was never placed act as keyfirst/keylast.
// Unknown field: E_BAD_FIELD; not a key: E_NOT_KEY.
int16_t keyfind(int32_t field, const void* value, int dbn);
int16_t keyfirst(int32_t field, int dbn);
int16_t keylast(int32_t field, int dbn);
int16_t keynext(int32_t field, int dbn);
int16_t keyprev(int32_t field, int dbn);

// ---- Records -----------------------------------------------------------
// Buffers hold the record's full size (the dictionary's size).
// recread/recwrite with a record type (not 0): the buffer is a record of
// that type; a current record of another type is refused with
// E_NO_RECORD_TYPE, nothing read or written.
int16_t fillnew(int32_t rtype, const void* record,
                int dbn);  // 0 new record current; 3 nothing stored
int16_t recread(void* record, int dbn, int32_t rtype = 0);         // E_NO_CURRENT
int16_t recwrite(const void* record, int dbn, int32_t rtype = 0);  // 0; 3 nothing written
int16_t crget(DbAddr* dba, int dbn);                               // E_NO_CURRENT (and *dba = 0)
int16_t crset(const DbAddr* dba, int dbn);                         // E_BAD_ADDRESS
int16_t crtype(int32_t* rtype, int dbn);                           // E_NO_CURRENT
// One field of the current record, by its width. E_BAD_FIELD, E_COMPOUND,
// E_FIELD_NOT_IN_RECORD; crwrite 3 on a unique-key conflict.
int16_t crread(int32_t field, void* value, int dbn);
int16_t crwrite(int32_t field, const void* value, int dbn);
// disdel: the current record leaves every set, the members of the sets it
// owns are disconnected, then it is deleted. delete_record: deletes the
// current record only when it owns no members (E_OWNS_MEMBERS) and is in no
// set (E_IS_MEMBER). Afterwards there is no current record; addresses of
// deleted records are never given again.
int16_t disdel(int dbn);
int16_t delete_record(int dbn);
// Empties one file of the dictionary: a data file loses every record of its
// types (their keys and set links with them), a key file its key entries.
// E_BAD_FILE for an unknown file number.
int16_t initfile(int16_t file, int dbn);

// ---- Sets ----------------------------------------------------------------
// System-owned sets always have their owner; others need setor first.
// setor:  the current record becomes the current owner (E_NOT_OWNER_TYPE);
//         the set's current member and position are cleared.
// setmr:  the current record becomes the current member (E_NOT_CONNECTED
//         when it is in no such set); the owner becomes its owner.
// connect: the current record joins the current owner's set (E_NO_OWNER,
//         E_NOT_MEMBER_TYPE, E_ALREADY_OWNED) and becomes its current member.
// discon: the current record leaves the set (E_NOT_CONNECTED); the set's
//         current member is cleared, its position kept.
// findfm: first member of the current owner: 0 and current, 1 when empty.
// findnm: next member after the set's own position (not the current
//         record): 0, or 1 at the end. Without a position: the first.
// findco: the owner of the current record in the set becomes current and
//         the set's current owner; the record becomes the current member
//         (E_NOT_CONNECTED when not a member; system-owned sets:
//         E_NOT_OWNER_TYPE, there is no owner record).
// ismember: 0 when the current record is a member of the set, else 1.
int16_t setor(int32_t set, int dbn);
int16_t setmr(int32_t set, int dbn);
int16_t connect(int32_t set, int dbn);
int16_t discon(int32_t set, int dbn);
int16_t findfm(int32_t set, int dbn);
int16_t findnm(int32_t set, int dbn);
int16_t findco(int32_t set, int dbn);
int16_t ismember(int32_t set, int dbn);

// The same calls under their descriptive names.
inline int16_t next_member(int32_t set, int dbn)
{
    return findnm(set, dbn);
}
inline int16_t is_member(int32_t set, int dbn)
{
    return ismember(set, dbn);
}

}  // namespace engine
