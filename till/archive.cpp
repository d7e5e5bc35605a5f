// "ARKISTOINTI": archive vouchers for the shop's bookkeeping file.
#include "till/archive.h"

#include <cstdio>
#include <cstring>

#include "common/dbfunc.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "till/actions.h"
#include "till/names.h"
#include "till/print/print_documents.h"
#include "till/print/receipt.h"
#include "till/startup.h"
#include "databases/tq1db_access.h"

namespace {

// Loaded by archive_form_defaults and edited in the form; bc00_archive still reads the range from
// here after the form is freed.
archive_form_data archive_form;

// Takes every key waiting: true on Esc. Other keys are dropped, so that
// they can neither hide a later Esc nor reach the menu bar.
bool escape_pressed()
{
    bool other = false;
    // The loop empties the key queue but stops at the first Esc, so keys typed after that Esc stay
    // waiting. The hint below appears only when other keys came and no Esc did.
    while (kit::key_waiting() != 0) {
        if (kit::wait_key() == kit::K_ESC)
            return true;
        other = true;
    }
    if (other)
        kit::message_timed("Tulostuksen voi keskeyttää ESC-näppäimellä...", 250);
    return false;
}

}  // namespace

kit::Form* init_archive_form(archive_form_data* data)
{
    kit::Form* form = nullptr;
    if (kit::Library* lib = kit::open_library("tq1.dlb")) {
        form = kit::load_form(lib, "tq19_fm", data, &archive_form_data_layout, tq1_names,
                              tq10_clist_mfp);
        kit::close_library(lib);
    }
    // A library that does not open and a form that does not load both leave form null and share
    // this note.
    if (form == nullptr) {
        char text[120];
        std::snprintf(text, sizeof text, "%s%s Virhe näytön lataamisessa, err=%d",
                      "TQ019: ", "init_archive_form", kit::error());
        kit::error_show(text, false, true);
    }
    return form;
}

void archive_form_defaults(archive_form_data* data)
{
    // Cleared first, so that each early return below leaves an empty date and the range 0 to 0.
    std::memset(data, 0, sizeof *data);
    if (engine::findfm(tq1db::SYS_PVM_2, tq1db::DB_KASSA) != engine::DONE)
        return;
    mpv day{};
    if (engine::recread(&day, tq1db::DB_KASSA) != engine::DONE)
        return;
    long_to_date(data->date, day.kassapaiva, "DD.MM.YYYY");
    data->first_voucher = day.first_voucher;
    data->last_voucher = day.last_voucher;
}

int print_archive_range(int32_t first, int32_t last)
{
    int printed = 0;
    int16_t st = engine::keyfind(tq1db::MYYNTI_NRO, &first, tq1db::DB_KASSA);
    if (st == engine::NOT_FOUND)
        st = engine::keynext(tq1db::MYYNTI_NRO, tq1db::DB_KASSA);
    while (st == engine::DONE) {
        myy h{};
        int32_t dba = 0;
        // The key runs in ascending order, so the first number above last ends the range. With
        // 101, 102 and 105 stored and last 104, two are printed and 105 is only read.
        if (dd_recread_kassa1db(tq1db::MYY, &h, &dba, tq1db::DB_KASSA) != engine::DONE ||
            h.myynti_nro > last)
            break;
        // Between two vouchers: a key typed during the last one stays for
        // the menu.
        if (printed > 0 && escape_pressed())
            break;
        if (print_documents(OCC_ARCHIVE, dba, 0) == 0)
            break;
        ++printed;
        // The key cursor is found again: printing reads other records.
        engine::keyfind(tq1db::MYYNTI_NRO, &h.myynti_nro, tq1db::DB_KASSA);
        st = engine::keynext(tq1db::MYYNTI_NRO, tq1db::DB_KASSA);
    }
    // Running off the end of the key gives NOT_FOUND and is a normal end. The breaks in the loop
    // leave st at DONE, so only another engine status is reported here.
    if (st != engine::DONE && st != engine::NOT_FOUND)
        dd_check(engine::NOT_FOUND, "bc00_archive/keynext(myynti_nro)");
    return printed;
}

int bc00_archive(kit::Menu*)
{
    kit::Form* form = init_archive_form(&archive_form);
    if (form == nullptr)
        return 1;
    archive_form_defaults(&archive_form);
    int end = kit::form_run(form);
    kit::form_free(form);
    // Any other way out of the form prints nothing.
    if (end == kit::AC_EXIT)
        print_archive_range(archive_form.first_voucher, archive_form.last_voucher);
    return 1;
}
