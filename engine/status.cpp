// Status texts of the engine, as the shop's status dialog shows them.
#include "engine/db.h"

namespace engine {
namespace {

// Texts for the codes 0 to 9, indexed by the code itself, so position is the whole link between
// number and text. An entry put in or taken out in the middle shifts the later texts to the wrong
// codes. The array has ten entries, and the upper bound 9 in status_text() must move with its
// length.
const char* const positive_texts[] = {
    "normal return, everythin worked okay",     // 0
    "end of set",                               // 1
    "record not found",                         // 2
    "duplicate key, key already exists",        // 3
    "key sequence error, use keyfind first",    // 4
    "database not available, must open first",  // 5
    "record or set already deleted",            // 6
    "record or set already updated",            // 7
    "current record is locked",                 // 8
    "current record is not locked",             // 9
};
// Texts for the codes -1 to -51, stored by distance from -1: the code -1 is at index 0 and -51 at
// index 50. The order therefore runs downwards in value. A new text goes at the end, together with
// a lower bound in status_text(); without that bound the text is never reached.
const char* const error_texts[] = {
    "database not opened",                             // -1
    "invalid set",                                     // -2
    "invalid record",                                  // -3
    "invalid database",                                // -4
    "invalid field name",                              // -5
    "invalid db_address",                              // -6
    "no current record",                               // -7
    "set has no current owner",                        // -8
    "set has no current member",                       // -9
    "key value required",                              // -10
    "invalid lock value",                              // -11
    "record is owner of non-empty set(s)",             // -12
    "record is member of set(s)",                      // -13
    "member already owned",                            // -14
    "field is a compound key",                         // -15
    "record not connected to set",                     // -16
    "field is not a valid key",                        // -17
    "record not legal owner of set",                   // -18
    "record not legal member of set",                  // -19
    "error in setpages (database open or bad param)",  // -20
    "incompatible dictionary file",                    // -21
    "illegal attempt to delete system record",         // -22
    "illegal attempt to lock locked set/record",       // -23
    "attempt to access unlocked set/record",           // -24
    "transaction id not supplied",                     // -25
    "transaction already active",                      // -26
    "transaction not active",                          // -27
    "transaction cannot begin due to locked files",    // -28
    "cannot free locks within a transaction",          // -29
    "too many changed database pages",                 // -30
    "cannot update database outside a transaction",    // -31
    "exclusive access required",                       // -32
    "write locks not allowed on static files",         // -33
    "unspecified or duplicate user id",                // -34
    "database, path or file name too long",            // -35
    "invalid file number was passed to renfile",       // -36
    "field is not an optional key field",              // -37
    "field is not defined in current record type",     // -38
    "record/field has/in a compound key",              // -39
    "invalid record or set number",                    // -40
    "record/set not timestamped",                      // -41
    "bad DBUSERID (contains non-alphanumeric)",        // -42
    "NetBIOS has not been installed on machine",       // -43
    "wrong # of elements in DBDPATH",                  // -44
    "wrong # of elements in DBFPATH",                  // -45
    "no current record type",                          // -46
    "invalid country table sort string",               // -47
    "database not closed",                             // -48
    "invalid pointer",                                 // -49
    "invalid internal ID",                             // -50
    "attempt to lock discarded memory",                // -51
};
// Texts for the codes -900 to -922, at index 0 to 22. They have an array of their own because the
// codes from -52 to -899 have no text, and one joint array would need a filler for each of them.
const char* const io_texts[] = {
    "no more space on file",                        // -900
    "system error",                                 // -901
    "page fault",                                   // -902
    "no working file in dio",                       // -903
    "unable to allocate sufficient memory",         // -904
    "error opening file",                           // -905
    "unable to get access to database taf file",    // -906
    "database taf/log file error",                  // -907
    "inconsistent database locks",                  // -908
    "file record limit exceeded",                   // -909
    "key file inconsistency",                       // -910
    "maximum concurrent user limit exceeded",       // -911
    "error seeking in database file",               // -912
    "invalid file specified",                       // -913
    "error reading from a database/overflow file",  // -914
    "lock manager synchronization error",           // -915
    "debug check interrupt",                        // -916
    "network communications error",                 // -917
    "auto-recovery in process",                     // -918
    "error writing to a database/overflow file",    // -919
    "no lock manager is installed",                 // -920
    "DBUSERID is already being used",               // -921
    "the lock manager is busy",                     // -922
};

}  // namespace

// Picks the array by the range of the code and turns the code into an index. The three ranges do
// not overlap, so the order of the tests does not matter. The result points to a string literal:
// it stays valid for the whole run and the caller must not free it.
const char* status_text(int16_t s)
{
    // Both ends are tested because s is signed: a negative code would otherwise index before the
    // array.
    if (s >= 0 && s <= 9)
        return positive_texts[s];
    // Mirrors the code to a zero-based index: -1 gives 0, and -12 gives 11, the text on the owner
    // of non-empty sets. The arithmetic is done in int, so it cannot overflow.
    if (s <= -1 && s >= -51)
        return error_texts[-1 - s];
    // The same mirroring from -900: -905 gives 5, "error opening file", and -922 gives 22, the
    // last entry.
    if (s <= -900 && s >= -922)
        return io_texts[-900 - s];
    // A code outside the three ranges, such as 10, -52 or -923, has no text. The caller must test
    // for null before it prints the result.
    return nullptr;
}

}  // namespace engine
