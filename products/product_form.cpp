// The product form tq52_fm: clearing, filling and storing between the form
// and tuote_rec, the search markers and the key checks.
#include <cstdio>
#include <cstring>

#include "common/dbfunc.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "products/tq5.h"

namespace {

constexpr int KEY_BUFFER = 260;

void refuse(const char* text, bool beep)
{
    kit::error_show(text, beep, true);
}

int16_t key_search(int32_t key, const char* text)
{
    // The whole buffer is zeroed, so the bytes after the text are defined whatever length of key
    // the engine reads. Longer text is cut to 259 characters.
    char k[KEY_BUFFER] = {};
    std::snprintf(k, sizeof k, "%s", text ? text : "");
    return engine::keyfind(key, k, 0);
}

// Tells the address of the record the last key search stopped on, so it has to be called before
// anything else moves the cursor.
int32_t found_address(const char* context)
{
    int32_t found = 0;
    engine::crget(&found, 0);
    dd_check(0, context);
    return found;
}

// The product and EAN code checks: one pattern on two keys. An empty code
// is no code, so no other product has it (a product without an EAN code).
int check_code(const char* text, int32_t key, const char* own, const char* crget_context)
{
    if (text[0] == '\0')
        return 1;
    if (key_search(key, text) == engine::DONE) {
        // A new product has no address of its own yet, so a hit is always another product.
        if (product_action == ACTION_NEW) {
            refuse("On jo käytössä!", true);
            return 0;
        }
        int32_t found = found_address(crget_context);
        // In a change the code is normally found on the product itself, which is no conflict. With
        // tuote_dba 500, a hit at 500 passes and a hit at 620 is refused.
        if (found == tuote_dba)
            return 1;
        char msg[120];
        std::snprintf(msg, sizeof msg, "On jo käytössä, muutos ei onnistu! (dba=%ld, tuote_dba=%ld",
                      static_cast<long>(found), static_cast<long>(tuote_dba));
        refuse(msg, true);
        return 0;
    }
    dd_check(2, "VAL_tuotekdi: keyfind()");
    if (product_action == ACTION_NEW)
        return 1;
    // The code was not found, yet it equals the one in tuote_rec, which was read from the
    // database. Key and record disagree, so the change is refused instead of being stored over
    // that state.
    if (std::strcmp(text, own) == 0) {
        refuse("VIRHE: ei muutoksia, pitäisi kyllä löytyä!", false);
        return 0;
    }
    return 1;
}

// Follows the same cases as check_code, but an empty text is searched like the others, and the
// messages name the product that holds the sort code.
int check_sort_code(const char* text)
{
    if (key_search(tq5db::LAJITTELUKDI, text) == engine::DONE) {
        // The other record goes into a local, because tuote_rec must keep the product being edited
        // for the comparison below and for refilling the form after Esc.
        struct tuote_rec other {};
        engine::recread(&other, 0);
        dd_check(0, "VAL_lajkdi: recread(tuote_rec)");
        char msg[120];
        if (product_action == ACTION_NEW) {
            std::snprintf(msg, sizeof msg, "%s on jo käytössä '%s'!", text, other.tuotekdi);
            refuse(msg, true);
            return 0;
        }
        if (found_address("VAL_lajkdi: crget(dba)") == tuote_dba)
            return 1;
        std::snprintf(msg, sizeof msg, "%s jo käytössä '%s', muutos ei onnistu!", text,
                      other.tuotekdi);
        refuse(msg, true);
        return 0;
    }
    dd_check(2, "VAL_lajkdi: keyfind()");
    if (product_action == ACTION_NEW)
        return 1;
    if (std::strcmp(text, tuote_rec.LAJITTELUKDI) == 0) {
        char msg[120];
        std::snprintf(msg, sizeof msg, "VIRHE %s: %s pitäisi kyllä löytyä!", "VAL_lajkdi", text);
        refuse(msg, false);
        return 0;
    }
    return 1;
}

// The text of a field as its check sees it (trailing blanks cut).
void field_text(kit::Form* form, const char* name, char* out, size_t size)
{
    if (kit::form_text(form, name, out, size) < 0)
        out[0] = '\0';
}

}  // namespace

// Gives the values a new product starts from. The search markers, tuote_rec and tuote_dba are left
// as they are, so the star from mark_search_key stays and the product can be filled in again.
int clear_tq52_fm()
{
    long_to_date(product_form.date, kit::today(), "DD.MM.YYYY");
    product_form.tuotekdi[0] = '\0';
    product_form.EANkoodi[0] = '\0';
    product_form.nimike[0] = '\0';
    product_form.LAJITTELUKDI[0] = '\0';
    copy_field(product_form.product_group, "0000");
    copy_field(product_form.yksikko, "kpl");
    copy_field(product_form.item_class, "MYYN");
    product_form.vat_flag = 'K';
    product_form.KH = product_form.alinMH = product_form.OVH = 0;
    std::memset(product_form.extra_longs, 0, sizeof product_form.extra_longs);
    product_form.varasto_kpl = 0;
    std::memset(product_form.history, 0, sizeof product_form.history);
    return 1;
}

// Copies only what the record supplies; the date, the extra longs and the history are left to
// clear_tq52_fm, which the callers run first. A field added here is also needed in store_tq52_fm,
// or it is stored as zero.
int fill_tq52_fm()
{
    copy_field(product_form.tuotekdi, tuote_rec.tuotekdi);
    copy_field(product_form.EANkoodi, tuote_rec.EANkoodi);
    copy_field(product_form.nimike, tuote_rec.nimike);
    copy_field(product_form.yksikko, tuote_rec.yksikko);
    copy_field(product_form.product_group, tuote_rec.product_group);
    copy_field(product_form.LAJITTELUKDI, tuote_rec.LAJITTELUKDI);
    copy_field(product_form.item_class, tuote_rec.item_class);
    product_form.vat_flag = tuote_rec.vat_flag;
    product_form.OVH = tuote_rec.OVH;
    product_form.alinMH = tuote_rec.alinMH;
    product_form.KH = tuote_rec.KH;
    product_form.varasto_kpl = tuote_rec.varasto_kpl;
    return 1;
}

int store_tq52_fm()
{
    // Zeroing first leaves no bytes of the earlier product behind. It must come before
    // get_change_stamp, which is handed spare_text inside this record.
    std::memset(&tuote_rec, 0, sizeof tuote_rec);
    copy_field(tuote_rec.tuotekdi, product_form.tuotekdi);
    copy_field(tuote_rec.EANkoodi, product_form.EANkoodi);
    copy_field(tuote_rec.nimike, product_form.nimike);
    copy_field(tuote_rec.yksikko, product_form.yksikko);
    copy_field(tuote_rec.product_group, product_form.product_group);
    copy_field(tuote_rec.LAJITTELUKDI, product_form.LAJITTELUKDI);
    copy_field(tuote_rec.item_class, product_form.item_class);
    tuote_rec.vat_flag = product_form.vat_flag;
    tuote_rec.OVH = product_form.OVH;
    tuote_rec.alinMH = product_form.alinMH;
    tuote_rec.KH = product_form.KH;
    tuote_rec.varasto_kpl = product_form.varasto_kpl;
    int32_t date = 0;
    int16_t time = 0;
    get_change_stamp(tuote_rec.spare_text, &date, &time);
    tuote_rec.changed_date = date;
    tuote_rec.changed_time = time;
    // The address decides what is written: uusi_act sets it to 0 for a new product, while
    // muuta_act leaves the address of the shown one.
    return dd_recwrite(tuote_dba);
}

int mark_search_key(int32_t key_type)
{
    char* markers[] = {&product_form.marker_0, &product_form.marker_1, &product_form.marker_2,
                       &product_form.marker_3};
    // The key number is used as the index of the marker, so the markers must stand in the order of
    // the key numbers. Key 2 stars marker_2 and blanks the others; a number outside 0 to 3 blanks
    // all four.
    for (int i = 0; i < 4; ++i)
        *markers[i] = i == key_type ? '*' : ' ';
    return 1;
}

int VAL_tuotekdi(char* text, kit::Field*, kit::Form*)
{
    return check_code(text, tq5db::TUOTEKDI, tuote_rec.tuotekdi, "VAL_tuotekdi: crget(dba)");
}

int VAL_EANkoodi(char* text, kit::Field*, kit::Form*)
{
    return check_code(text, tq5db::EANKOODI, tuote_rec.EANkoodi, "VAL_eankoodi: crget(dba)");
}

int VAL_lajkdi(char* text, kit::Field*, kit::Form*)
{
    return check_sort_code(text);
}

// F10 checks the fields the cursor never visited too: a product without a
// code could never be sold, a taken code or EAN would sell another product.
int VAL_tq52_fm(char*, kit::Field*, kit::Form* form)
{
    char text[32];
    field_text(form, "tuotekdi", text, sizeof text);
    // Tested here because check_code lets an empty text through, which suits the EAN code but not
    // the product code.
    if (text[0] == '\0') {
        refuse("Anna tuotekoodi, tyhjää koodia ei voi tallettaa", true);
        kit::form_goto(form, "tuotekdi");
        return 0;
    }
    // The checks run again on the form text, with the same functions as the single fields use. The
    // first one that fails puts the cursor on its field and returns 0, so the later ones are not
    // tried.
    if (!check_code(text, tq5db::TUOTEKDI, tuote_rec.tuotekdi, "VAL_tuotekdi: crget(dba)")) {
        kit::form_goto(form, "tuotekdi");
        return 0;
    }
    field_text(form, "EANkoodi", text, sizeof text);
    if (!check_code(text, tq5db::EANKOODI, tuote_rec.EANkoodi, "VAL_eankoodi: crget(dba)")) {
        kit::form_goto(form, "EANkoodi");
        return 0;
    }
    field_text(form, "lajkdi", text, sizeof text);
    if (!check_sort_code(text)) {
        kit::form_goto(form, "lajkdi");
        return 0;
    }
    return 1;
}

// The fields and rows whose handlers only accept are bound to these.
int accept_field(kit::Form*)
{
    return 1;
}

int accept_value(char*, kit::Field*, kit::Form*)
{
    return 1;
}
