#include "databases/tq5db_access.h"

#include <cstdio>
#include <cstring>

#include "common/dbfunc.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "kit/window.h"

struct tuote_rec tuote_rec;
int32_t tuote_dba = 0;
int32_t current_key = 0;

namespace {

constexpr int DB = 0;  // tq5db is the register's only database
constexpr int KEY_BUFFER = 260;

int16_t status()
{
    return engine::status_word;
}

}  // namespace

int16_t dd_setor()
{
    engine::setor(tq5db::TUOTE_TMYYNTI, DB);
    dd_check(0, "dd_setor: setor(TUOTE_TMYYNTI)");
    engine::setor(tq5db::TUOTE_TLISA, DB);
    dd_check(0, "dd_setor: setor(TUOTE_TLISA)");
    return status();
}

int16_t dd_recread()
{
    engine::recread(&tuote_rec, DB);
    dd_check(0, "dd_recread: recread(tuote_rec)");
    engine::crget(&tuote_dba, DB);
    dd_check(0, "dd_recread: crget(tuote_rec)");
    return status();
}

int16_t dd_recwrite(int32_t dba)
{
    // Inside a caller's transaction (the product table's save) the write
    // joins it; otherwise it has its own.
    bool own = !engine::tx_active();
    if (own)
        dd_tx_begin("tuote_rec");
    int32_t old_dba = tuote_dba;
    int16_t failure = 0;
    int16_t result;
    if (dba == 0) {
        result = engine::fillnew(tq5db::TUOTE_REC, &tuote_rec, DB);
        if (result == engine::DUPLICATE) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "VIRHE: %.10s %20.20s, uudelleen ==> ohitettu, paina ENTER",
                          tuote_rec.tuotekdi, tuote_rec.nimike);
            kit::error_show(text);
        } else {
            dd_check(0, "dd_recwrite: fillnew(tuote_rec)");
            // Only a record that was made may give its address: after a
            // failure the current record is some other product.
            if (result == engine::DONE) {
                engine::crget(&tuote_dba, DB);
                failure = status();
                dd_check(0, "dd_recwrite: crget(tuote_rec)");
                int16_t so = dd_setor();
                if (failure == 0)
                    failure = so;
            }
        }
    } else if (engine::crset(&dba, DB) == engine::DONE) {
        result = engine::recwrite(&tuote_rec, DB, tq5db::TUOTE_REC);
        dd_check(0, "dd_recwrite: recwrite(tuote_rec)");
    } else {
        result = status();
        dd_check(0, "dd_recwrite: crset(tuote_rec)");
    }
    if (own) {
        bool committed = false;
        int16_t end = engine::tx_end(&committed);
        // A write the user chose to go on past was rolled back: nothing of
        // it stands, not even the new product's address.
        if (!committed) {
            tuote_dba = old_dba;
            if (result == engine::DONE)
                result = failure != 0 ? failure : (end != 0 ? end : int16_t{engine::E_SYSTEM});
        }
    }
    engine::status_word = result;
    return result;
}

int16_t dd_crset(int32_t dba, int32_t key_field)
{
    if (dba == 0) {
        engine::crget(&dba, DB);
        dd_check(0, "dd_crset: crget/crset(dba)");
    }
    engine::crset(&dba, DB);
    dd_check(0, "dd_crset: crset/crset(dba)");
    char key[KEY_BUFFER] = {};
    engine::crread(key_field, key, DB);
    dd_check(0, "dd_crset: crset/crread(key)");

    // Equal key values follow each other: walk them to this very record. A
    // miss is a record the key leaves out (no EAN code): the cursor stays
    // where its value would be, before the first key.
    int16_t s = engine::keyfind(key_field, key, DB);
    while (s == engine::DONE) {
        int32_t at = 0;
        engine::crget(&at, DB);
        if (at == dba)
            break;
        s = engine::keynext(key_field, DB);
    }
    if (s != engine::DONE)
        engine::crset(&dba, DB);  // the walk made others current
    dd_recread();
    dd_setor();
    return status();
}

int16_t dd_delete_vrstodb(int16_t record_type, int32_t dba, int16_t database)
{
    // Without its own record current, crtype would name whatever record an
    // earlier search left current, and that one would be deleted.
    if (dba == 0) {
        engine::status_word = engine::E_BAD_ADDRESS;
        return engine::E_BAD_ADDRESS;
    }
    if (engine::crset(&dba, database) != engine::DONE)
        return status();
    int32_t type = 0;
    if (engine::crtype(&type, database) != engine::DONE)
        return status();
    if (type == record_type) {
        engine::disdel(database);
        dd_check(0, "dd_delete_vrstodb: disdel");
    } else {
        engine::status_word = engine::E_NO_RECORD_TYPE;
        dd_check(0, "dd_delete_vrstodb: rec_type");
    }
    return status();
}

int16_t dd_keyfind(int32_t key_type, const char* text)
{
    mark_search_key(key_type);
    char key[KEY_BUFFER] = {};
    std::snprintf(key, sizeof key, "%s", text ? text : "");
    int16_t s = engine::keyfind(current_key, key, DB);
    if (s != engine::DONE) {
        dd_check(2, "dd_keyfind: keyfind(hakukey)");
        kit::message_show("Täysin vastaavaa ei löytynyt, tässä on seuraava. Paina ENTER");
        s = engine::keynext(current_key, DB);
        if (s == engine::NOT_FOUND)
            s = engine::keylast(current_key, DB);
    }
    if (s == engine::DONE) {
        dd_recread();
        dd_setor();
    }
    return status();
}

int16_t VAL_key_str(int16_t, const char* text, int32_t key_field, int16_t database, int32_t dba)
{
    char key[KEY_BUFFER] = {};
    std::snprintf(key, sizeof key, "%s", text ? text : "");
    int16_t s = engine::keyfind(key_field, key, database);
    if (s == engine::DONE) {
        if (dba == 0)
            return 3;
        int32_t found = 0;
        engine::crget(&found, database);
        dd_check(0, "VAL_key_str: crget(dba)");
        return found == dba ? 0 : 3;
    }
    if (s == engine::NOT_FOUND)
        return dba == 0 ? 0 : 2;
    return s;
}

int get_change_stamp(char* text, int32_t* date, int16_t* time)
{
    kit::DateTime now = kit::now();
    text[0] = '\0';
    *date = now.date;
    *time = static_cast<int16_t>(now.time / 100);
    return 1;
}
