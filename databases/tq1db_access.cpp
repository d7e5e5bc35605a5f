/*
 * Wraps the engine's lookups, reads and writes for the databases the till keeps open, and shows
 * errors on the way. Results travel in the engine's shared status word, which the helpers here
 * read back or set. Reads work on the current record: a key search or crset makes it current, then
 * recread_checked tests its type and copies it. Storing a record also makes it the owner of its
 * sets, so that members written next can join it: a day before its headers, a header before its
 * lines.
 */
#include "databases/tq1db_access.h"

#include <cstdio>
#include <cstring>

#include "common/dbfunc.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "databases/audit_log.h"

int32_t current_day_address = 0;
int32_t current_sale_address = 0;

namespace {

const char kModule[] = "TQ012: ";

int16_t status()
{
    return engine::status_word;
}

// Sets the shared status word as well as returning the code, so callers that look at status() see
// the same failure.
int16_t fail(int16_t s)
{
    engine::status_word = s;
    return s;
}

// What differs between the three checked reads: the database number accepted, the message texts,
// and whether a wrong number also calls kit::fatal.
struct ReadWrapper {
    const char* name;
    int16_t dbnum;
    const char* crtype_context;
    const char* recread_context;
    bool fatal_on_dbnum;
};

const ReadWrapper kKassa = {"dd_recread_kassa1db", tq1db::DB_KASSA, "dd_recread_kassa1: crtype",
                            "dd_recread_kassa1db: recread(rec)", false};
const ReadWrapper kVarasto = {"dd_recread_varastodb", tq1db::DB_VARASTO,
                              "dd_recread_varasto: crtype", "dd_recread_varastodb: recread(rec)",
                              false};
const ReadWrapper kParam = {"dd_recread_paramdb", tq1db::DB_PARAM, "dd_recread_tarjous: crtype",
                            "dd_recread_paramdb: recread(rec)", true};

// Copies the current record only after its type matches. The caller's buffer is sized for
// record_type, and another type can be longer: a tuo is 134 bytes, a myy 112.
int16_t recread_checked(const ReadWrapper& w, int16_t record_type, void* buffer, int32_t* dba,
                        int16_t dbnum)
{
    char text[160];
    if (dbnum != w.dbnum) {
        std::snprintf(text, sizeof text, "%s%s tuntematon dbnum %d ", kModule, w.name, dbnum);
        kit::error_show(text);
        if (w.fatal_on_dbnum)
            kit::fatal(kModule, w.name);
        // Nothing was read: say so rather than pass on an older success.
        return fail(engine::E_BAD_DB);
    }
    int32_t type = 0;
    engine::crtype(&type, dbnum);
    dd_check(0, w.crtype_context);
    if (status() != engine::DONE)
        return status();
    if (type != record_type) {
        std::snprintf(text, sizeof text, "%s%s rtype %d ei täsmää, pyydetty recnum %d ", kModule,
                      w.name, static_cast<int>(type), record_type);
        kit::error_show(text);
        return fail(engine::E_NO_RECORD_TYPE);
    }
    engine::crget(dba, dbnum);
    engine::recread(buffer, dbnum);
    dd_check(0, w.recread_context);
    return status();
}

// A typed text that does not fit the field with its NUL matches no stored
// value exactly; the engine would compare only its cut start.
int16_t exact_keyfind(int32_t field, const char* text, size_t width, int16_t dbnum)
{
    // With a width of 10, nine characters are searched for and ten give NOT_FOUND, as the NUL
    // needs the last byte.
    if (std::strlen(text) >= width)
        return fail(engine::NOT_FOUND);
    return engine::keyfind(field, text, dbnum);
}

}  // namespace

int16_t dd_recread_kassa1db(int16_t record_type, void* buffer, int32_t* dba, int16_t dbnum)
{
    return recread_checked(kKassa, record_type, buffer, dba, dbnum);
}

int16_t dd_recread_varastodb(int16_t record_type, void* buffer, int32_t* dba, int16_t dbnum)
{
    return recread_checked(kVarasto, record_type, buffer, dba, dbnum);
}

int16_t dd_recread_paramdb(int16_t record_type, void* buffer, int32_t* dba, int16_t dbnum)
{
    return recread_checked(kParam, record_type, buffer, dba, dbnum);
}

// Makes the current record the owner of the sets its type heads, so a later connect joins new
// members to it. The result is the status of the last setor; for a tuo, which owns no set, it is
// what the status word already held.
int16_t dd_setor_kassa1db(int16_t record_type, int16_t dbnum)
{
    switch (record_type) {
    case tq1db::MPV:
        engine::setor(tq1db::PVM_MYY, dbnum);
        dd_check(0, "dd_setor_kassa1db: setor(PVM_MYY)");
        engine::setor(tq1db::PVM_ERI, dbnum);
        dd_check(0, "dd_setor_kassa1db: setor(PVM_ERI)");
        engine::setor(tq1db::PVM_TUO, dbnum);
        dd_check(0, "dd_setor_kassa1db: setor(PVM_TUO)");
        break;
    case tq1db::MYY:
        engine::setor(tq1db::MYY_TUO, dbnum);
        dd_check(0, "dd_setor_kassa1db: setor(MYY_TUO)");
        break;
    case tq1db::TUO: break;
    default: {
        char text[96];
        std::snprintf(text, sizeof text, "%sdd_setor_kassa1db tuntematon recnum %d ", kModule,
                      record_type);
        kit::error_show(text);
        break;
    }
    }
    return status();
}

// A nonzero *dba names a stored record, which is made current and rewritten. Zero creates a
// record, puts its address into *dba and joins it to set, unless set is negative. A new sale
// header with set PVM_MYY thus needs its day made owner beforehand, which dd_setor_kassa1db does.
int16_t dd_recwrite_kassa1db(int16_t record_type, const void* record, int16_t set, int32_t* dba,
                             int16_t dbnum)
{
    int16_t stored;
    if (*dba != 0) {
        stored = engine::crset(dba, dbnum);
        if (stored != engine::DONE) {
            dd_check(0, "dd_recwrite_kassa1db: crset(rec)");
        } else {
            stored = engine::recwrite(record, dbnum, record_type);
            dd_check(0, "dd_recwrite_kassa1db: recwrite(rec)");
        }
    } else {
        stored = engine::fillnew(record_type, record, dbnum);
        if (stored == engine::DUPLICATE) {
            kit::error_show("VIRHE: duplicate_key ==> ohitettu, paina ENTER");
            dd_check(0, "dd_recwrite_kassa1db: fillnew(rec)");
        } else {
            dd_check(0, "dd_recwrite_kassa1: fillnew(rec)");
            // After a failed create the current record is another one: its
            // address must not be taken nor that record joined to the set.
            if (stored == engine::DONE) {
                engine::crget(dba, dbnum);
                dd_check(0, "dd_recwrite_kassa1: crget(dba)");
                if (set >= 0) {
                    stored = engine::connect(set, dbnum);
                    if (stored != engine::DONE) {
                        char context[256];
                        std::snprintf(context, sizeof context,
                                      "dd_recwrite_kassa1db: connect(%d) dbnum=%d", set, dbnum);
                        dd_check(0, context);
                    }
                }
            }
        }
    }
    int16_t owner = dd_setor_kassa1db(record_type, dbnum);
    // The setor calls may have written over the status word, so a store failure is put back and
    // wins over their result.
    return stored != engine::DONE ? fail(stored) : owner;
}

// A missing number leaves *dba zero and the buffer cleared. An address found here can go on to
// dd_recwrite_kassa1db for an update, whereas zero there would create a new record.
int16_t dd_find_myynti_kassa1db(int32_t myynti_nro, myy* buffer, int32_t* dba, int16_t dbnum)
{
    *dba = 0;
    std::memset(static_cast<void*>(buffer), 0, sizeof(myy));
    if (engine::keyfind(tq1db::MYYNTI_NRO, &myynti_nro, dbnum) != engine::DONE) {
        dd_check(2, "dd_find_myynti: keyfind(myynti_nro)");
    } else {
        dd_recread_kassa1db(tq1db::MYY, buffer, dba, dbnum);
        dd_check(0, "dd_find_myynti_kassa1db: dd_recread_kassa1db");
    }
    return status();
}

int16_t dd_find_tuote_varastodb(const char* code, struct tuote_rec* buffer, int32_t* dba,
                                int16_t dbnum)
{
    *dba = 0;
    std::memset(static_cast<void*>(buffer), 0, sizeof(struct tuote_rec));
    char key[260] = {};
    std::snprintf(key, sizeof key, "%s", code ? code : "");
    // The text is tried as tuotekdi first and as EANkoodi only if that fails; the status of the
    // last search decides whether a record is read.
    if (exact_keyfind(tq5db::TUOTEKDI, key, sizeof buffer->tuotekdi, dbnum) != engine::DONE) {
        dd_check(2, "dd_find_tuote: keyfind(tuotekdi)");
        exact_keyfind(tq5db::EANKOODI, key, sizeof buffer->EANkoodi, dbnum);
        dd_check(2, "dd_find_tuote: keyfind(EANkoodi)");
    }
    if (status() == engine::DONE) {
        dd_recread_varastodb(tq5db::TUOTE_REC, buffer, dba, dbnum);
        dd_check(0, "dd_find_tuote_varastodb: dd_recread_varastodb");
    }
    return status();
}

// Unlike the two finders above, this leaves buffer as it was when the code is not found. A null
// code is searched for as an empty text.
int16_t dd_find_payment_method(const char* code, payment_method_rec* buffer)
{
    char key[260] = {};
    std::snprintf(key, sizeof key, "%s", code ? code : "");
    if (engine::keyfind(tq7db::MTAPAKOODI, key, tq1db::DB_PARAM) != engine::DONE) {
        dd_check(2, "mtapakoodi ei löydy");
        return status();
    }
    int32_t dba = 0;
    return dd_recread_paramdb(tq7db::PAYMENT_METHOD_REC, buffer, &dba, tq1db::DB_PARAM);
}

int paiv_mpv(int32_t voucher_number)
{
    // Without the day current, recread would read some other record (a
    // larger one) over the day buffer; and a day that was not read must not
    // be written back.
    if (engine::crset(&current_day_address, tq1db::DB_KASSA) != engine::DONE) {
        dd_check(0, "paiv_mpv/crset(mpv_dba)");
        return 0;
    }
    // Reading the stored day first means the other fields go back as stored; unsaved changes in
    // day_buffer are overwritten.
    if (engine::recread(&day_buffer, tq1db::DB_KASSA, tq1db::MPV) != engine::DONE) {
        dd_check(0, "paiv_mpv/recread(mpv)");
        return 0;
    }
    day_buffer.last_voucher = voucher_number;
    // The log line is taken from day_buffer, so this has to follow the new number. It precedes the
    // database write, and a failure there does not take the line back.
    write_day_log();
    engine::recwrite(&day_buffer, tq1db::DB_KASSA, tq1db::MPV);
    dd_check(0, "paiv_mpv/recwrite(mpv)");
    return 0;
}

int copy_string(char* target, const char* source)
{
    std::strcpy(target, source);
    return 0;
}
