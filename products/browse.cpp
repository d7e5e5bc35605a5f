// Product browsing: the product form under the menu mn51 and its actions.
#include <cstring>

#include "common/dbfunc.h"
#include "common/panels.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "kit/window.h"
#include "products/tq5.h"

namespace {

void redraw()
{
    kit::form_redraw(tq5.tq52_fm);
}

// No product is shown: nothing may act on an old address.
void forget_product()
{
    // Address 0 stands for no product: poista_act refuses to delete on it and show_current_product
    // leaves the form empty.
    tuote_dba = 0;
    std::memset(&tuote_rec, 0, sizeof tuote_rec);
}

// The product the key cursor stands on into the form (status 0), else the
// form is left empty.
void show_current(int16_t status)
{
    // Clearing comes first because fill_tq52_fm does not touch the history and the extra longs;
    // they would stay as they were.
    clear_tq52_fm();
    if (status == engine::DONE) {
        // The record under the key cursor has to be in tuote_rec before fill_tq52_fm copies it
        // from there.
        dd_recread();
        dd_setor();
        fill_tq52_fm();
    }
    redraw();
}

// A form left with Esc shows the stored product again (or nothing), never
// the text that was not stored; the key checks may have moved the key cursor.
void show_current_product()
{
    clear_tq52_fm();
    if (tuote_dba != 0) {
        // A key check may have left the cursor on another product that holds the typed code.
        // Setting it back lets the next keynext or keyprev start from the product on the screen.
        dd_crset(tuote_dba, current_key);
        fill_tq52_fm();
    }
    redraw();
}

// Tries the move, and when it fails shows end_text and goes to the end of the key instead. On the
// last product seur_act gets nothing from keynext, so keylast finds that product again and it is
// redrawn. When the end fails too, as with no products, the product is forgotten.
int step(int16_t action, int16_t (*move)(int32_t, int), int16_t (*end)(int32_t, int),
         const char* end_text)
{
    product_action = action;
    int16_t s = move(current_key, 0);
    if (s != engine::DONE) {
        kit::message_show(end_text);
        s = end(current_key, 0);
        if (s != engine::DONE)
            forget_product();
    }
    show_current(s);
    return 0;
}

int search(int32_t key)
{
    // The key is kept even when the search fails, so later steps follow the order chosen here.
    current_key = key;
    if (ask_search_key(key) == 0) {
        clear_tq52_fm();
        fill_tq52_fm();
    }
    redraw();
    return -1;
}

int not_in_use()
{
    kit::menu_desc_print("Ei kaytossa toistaiseksi, paina [enter] ");
    kit::wait_key();
    kit::menu_desc_restore();
    return 0;
}

}  // namespace

int tuote_act(kit::Menu*)
{
    product_action = ACTION_BROWSE;
    current_key = tq5db::TUOTEKDI;
    clear_tq52_fm();
    mark_search_key(current_key);
    kit::form_show(tq5.tq52_fm);
    int16_t s = engine::keyfirst(tq5db::TUOTEKDI, 0);
    dd_check(2, "tuote_act: keyfirst(TUOTEKDI)");
    if (s == engine::DONE) {
        dd_recread();
        dd_setor();
        fill_tq52_fm();
    } else {
        forget_product();
    }
    redraw();
    if (kit::Menu* m = kit::load_menu(tq5.lib, "mn51", tq5_names)) {
        kit::menu_run(m);
        kit::menu_free(m);
    }
    kit::form_hide(tq5.tq52_fm);
    return 0;
}

int seur_act(kit::Menu*)
{
    return step(ACTION_NEXT, engine::keynext, engine::keylast,
                "Ei ole seuraavaa, tämä on viimeinen. Paina ENTER");
}

int edell_act(kit::Menu*)
{
    return step(ACTION_PREVIOUS, engine::keyprev, engine::keyfirst,
                "Ei ole edellistä, tämä on ensimmäinen. Paina ENTER");
}

int uusi_act(kit::Menu*)
{
    // Must be set before form_process: the key checks refuse a code already found at once for
    // ACTION_NEW, but for a change they compare addresses first.
    product_action = ACTION_NEW;
    clear_tq52_fm();
    redraw();
    if (kit::form_process(tq5.tq52_fm) == kit::AC_EXIT) {
        // store_tq52_fm writes to tuote_dba, so a nonzero address would put the new product over
        // the one shown before. It is zeroed after the form is accepted, because the Esc branch
        // still needs the old address.
        tuote_dba = 0;
        store_tq52_fm();
        redraw();
    } else {
        show_current_product();
    }
    return 0;
}

int muuta_act(kit::Menu*)
{
    product_action = ACTION_CHANGE;
    clear_tq52_fm();
    fill_tq52_fm();
    redraw();
    if (kit::form_process(tq5.tq52_fm) == kit::AC_EXIT)
        store_tq52_fm();
    else
        show_current_product();
    return 0;
}

int poista_act(kit::Menu*)
{
    product_action = ACTION_DELETE;
    if (tuote_dba == 0) {
        kit::message_timed("Ei näytettyä tuotetta, ei poistettavaa...", 150);
        return 0;
    }
    if (kysy_KE('e', "", "Tahdotko todella poistaa [k/e]", "", "") != 'k') {
        kit::message_timed("Tietoja ei poistettu...", 250);
        return 0;
    }
    kit::message_open();
    kit::message_print("Tiedot poistetaan...");
    dd_delete_vrstodb(tq5db::TUOTE_REC, tuote_dba, 0);
    kit::delay(250);
    kit::message_hide();
    // The key cursor still marks the place of the deleted product, so the next one is shown, or
    // the last one if none follows. If the deleted product was the only one, keylast fails too and
    // the form is left empty.
    int16_t s = engine::keynext(current_key, 0);
    if (s == engine::NOT_FOUND)
        s = engine::keylast(current_key, 0);
    else
        dd_check(0, "poista_act: keyfind");
    if (s != engine::DONE)
        forget_product();
    show_current(s);
    return 0;
}

int hae_tuotekdi(kit::Menu*)
{
    return search(tq5db::TUOTEKDI);
}

int hae_EANkoodi(kit::Menu*)
{
    return search(tq5db::EANKOODI);
}

int hae_nimike(kit::Menu*)
{
    return search(tq5db::NIMIKE);
}

int hae_lajittelukd(kit::Menu*)
{
    return search(tq5db::LAJITTELUKDI);
}

int ens_act(kit::Menu*)
{
    return not_in_use();
}

int viim_act(kit::Menu*)
{
    return not_in_use();
}

int toplevel_act(kit::Menu*)
{
    return -1;
}

int listaa_act(kit::Menu*)
{
    tq58_list();
    return 0;
}
