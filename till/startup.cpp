/*
 * Takes the till from loading its memory files to an open, current cash day, and holds the routes
 * out when that fails. till_startup runs the steps in order: help and choice files, shop
 * parameters and lists, then the databases, then the day. day_buffer and current_day_address carry
 * the open day on to the start log and the set owners. Failures leave through till_exit, bc00_quit
 * or kit::fatal, depending on what has been opened by then.
 */
#include "till/startup.h"

#include <cstdio>
#include <cstring>

#include "common/choice.h"
#include "common/dbfunc.h"
#include "common/panels.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/picture.h"
#include "kit/window.h"
#include "till/actions.h"
#include "till/options.h"
#include "till/sales_form.h"
#include "databases/tq1db_access.h"

kit::MemFile* help_mfp = nullptr;
kit::MemFile* tq10_clist_mfp = nullptr;
kit::MemFile* myyjat_mfp = nullptr;
kit::MemFile* maksutavat_mfp = nullptr;
kit::MemFile* mtapa_groups_mfp = nullptr;

shop_text_block shop_texts;
defaults_block shop_defaults;

const char* quit_note = nullptr;

char default_seller_code[2] = "0";
char default_cashier_code[2] = "0";

namespace {

void date_text(char* out, int32_t ymd)
{
    long_to_date(out, ymd, "DD.MM.YYYY");
}

// A day is open: the first member of sys_pvm_2 is current. Also the status
// word is left as findfm gave it.
bool find_open_day()
{
    return engine::findfm(tq1db::SYS_PVM_2, tq1db::DB_KASSA) == engine::DONE;
}

// The last run ended at a commit the disk left unsettled: the cashier
// checks it against the last voucher stored.
void tell_last_stored_voucher()
{
    // Zeroed first, so the note shows voucher 0 when no header is stored or the read fails.
    myy last{};
    if (engine::keylast(tq1db::MYYNTI_NRO, tq1db::DB_KASSA) == engine::DONE)
        engine::recread(&last, tq1db::DB_KASSA);
    char found[60];
    std::snprintf(found, sizeof found, "Viimeksi tallennettu tosite on %ld.",
                  static_cast<long>(last.myynti_nro));
    dd_commit_unknown_tell(found);
}

}  // namespace

int16_t close_databases()
{
    return engine::close();
}

// Safe to repeat as far as the pointers go: each global is nullptr afterwards, so no freed memory
// file stays reachable through it.
void release_startup_files()
{
    // The kit owns the registered help file and frees it when it closes.
    kit::help_set_file(nullptr);
    // Only forgotten here, because freeing it as well would release the same memory twice.
    help_mfp = nullptr;
    free_document_file();
    // The loop walks the addresses of the globals, since a copy of the pointers could be freed but
    // not reset.
    for (kit::MemFile** mf : {&tq10_clist_mfp, &myyjat_mfp, &maksutavat_mfp, &mtapa_groups_mfp}) {
        kit::mf_free(*mf);
        *mf = nullptr;
    }
}

// Databases are closed first, while the forms and lists still exist; kit::terminate comes last
// because it does not return.
void till_exit(int code)
{
    close_databases();
    release_tq10_fm();
    release_startup_files();
    kit::terminate(code);
}

void day_unreadable_exit(int16_t status)
{
    char line[80];
    dd_status_line(line, status);
    kit::console_printf("\nKassapäivän tietoja ei voi lukea: %s\n%s\nPaina <enter>\n", line,
                        engine::last_message());
    kit::wait_key();
    till_exit(1);
}

// The log is a convenience: when it is switched off or cannot be opened the result is still 0 and
// the till goes on.
int write_start_log(const char* event)
{
    if (start_log_switch == '0')
        return 0;
    // Date and time from one reading of the clock.
    kit::DateTime now = kit::now();
    char date[32];
    // A date that cannot be formatted becomes empty text, and the line is still written with its
    // time and cash day.
    if (!kit::format_date(date, sizeof date, now.date, kit::national().date_picture))
        date[0] = '\0';
    char time[16];
    // now.time packs the clock as HHMMSS: 93005 gives 9, then 930 % 100 = 30, then 5, printed as
    // 09:30:05.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(now.time / 10000),
                  static_cast<int>(now.time / 100 % 100), static_cast<int>(now.time % 100));
    FILE* f = std::fopen("aloitus.log", "a");
    if (f == nullptr)
        return 0;
    std::fprintf(f, "%s %s %s / %ld \n", event, date, time,
                 static_cast<long>(day_buffer.kassapaiva));
    std::fclose(f);
    return 0;
}

int set_open_day_current()
{
    // setor takes the current record as owner, so the day has to be made current first.
    // current_day_address must already hold the open day.
    engine::crset(&current_day_address, tq1db::DB_KASSA);
    engine::setor(tq1db::PVM_MYY, tq1db::DB_KASSA);
    engine::setor(tq1db::PVM_TUO, tq1db::DB_KASSA);
    engine::setor(tq1db::PVM_ERI, tq1db::DB_KASSA);
    return 0;
}

// The order of names in the open list fixes the numbers DB_KASSA 0, DB_VARASTO 1 and DB_PARAM 2,
// so the two must change together.
int avaa_kanta()
{
    register_tq1db();
    register_tq5db();
    register_tq7db();
    // A failed open is told once below (avaa_tietokanta has put the
    // engine's cause on the console); a status question would only repeat it.
    int16_t st = avaa_tietokanta("tq1db;tq5db;tq7db", "x");
    if (st == 0)
        return 1;
    if (st == engine::E_NO_MEMORY) {
        quit_note =
            "\nTapahtumien määrä ylittänyt varovaisuusrajan, palataan käyttöjärjestelmään"
            "\nKaikki on OK. Paina <enter> ja käynnistä kassaohjelma uudelleen.\n";
        kit::console_print(quit_note);
        kit::beep();
        kit::wait_key();
        bc00_quit(nullptr);
    }
    // The engine may have no name to give; the message then falls back to tq1db.
    const std::string& failed = engine::last_open_failure().name;
    kit::console_printf("\nDatabase name=%s, stat=%d\n", failed.empty() ? "tq1db" : failed.c_str(),
                        st);
    if (st == engine::E_EXCLUSIVE) {
        kit::console_print("\nLopeta toinen ohjelma ja käynnistä kassaohjelma uudelleen.\n");
    } else {
        kit::console_print("\nTietokantaa tai sen määrityksiä ei löydy oletushakemistosta");
        kit::console_print(
            "\nVihje: tietokanta alustamatta tai käynnistys väärästä hakemistosta?\n");
    }
    kit::delay(150);
    till_exit(1);
}

int16_t till_startup()
{
    attach_cash_day_module();
    help_mfp = load_help_file("tq10.hlp");
    tq10_clist_mfp = load_choice_file("tq10.cho");
    load_document_file();
    kit::console_print("\nOdota hetki...\n\n");

    read_shop_params('0', &shop_texts, &shop_defaults);
    // Cleared here so that a negative kit::error() below stems from building the payment lists and
    // not from an earlier step. Zero or more is reported as an empty table.
    kit::reset_error();
    if (build_paymethod_lists(&maksutavat_mfp, &mtapa_groups_mfp, "", 30) == 0) {
        kit::error_printf("Virhe: Maksutavat taulukko: %s",
                          kit::error() < 0 ? "tietokanta-virhe" : "tyhjä");
        kit::wait_key();
        kit::error_hide();
        release_startup_files();
        kit::fatal("tq010", "maksutavat");
    }
    build_sellers_list(&myyjat_mfp, 10);
    build_advert_lines();
    attach_print_module();
    std::strcpy(default_seller_code, "0");
    std::strcpy(default_cashier_code, default_seller_code);

    avaa_kanta();
    if (dd_commit_unknown_noted())
        tell_last_stored_voucher();

    current_day_address = 0;
    if (!find_open_day()) {
        // A negative status is a failed read, anything else just means no day is open. Without
        // this test a disk error would lead to the offer to open a new day.
        if (engine::status_word < 0)
            day_unreadable_exit(engine::status_word);
        dd_check(1, "main/avaus(sys_pvm_2)");
        bool opened = false;
        if (kysy_KE('k', "/Kassa suljettu!", "", "/Avaatko kassapäivän?", "") == 'k' &&
            run_cash_day_dialog(1) != 0)
            opened = true;
        // Only a day that really is open counts, whatever the dialog said.
        if (!find_open_day())
            opened = false;
        if (!opened) {
            // Without an open day the buffer keeps no figures, so kassapaiva is 0 on the way out.
            std::memset(&day_buffer, 0, sizeof day_buffer);
            quit_note = "\nKassa suljettu tai myyntipäivä avaamatta! \n\n";
            kit::console_print(quit_note);
            bc00_quit(nullptr);
        }
    }
    // Relies on find_open_day having just made the day current, which holds both for a day found
    // at once and for one opened in the dialog.
    engine::recread(&day_buffer, tq1db::DB_KASSA);
    engine::crget(&current_day_address, tq1db::DB_KASSA);

    int32_t today = kit::today();
    // A mismatch only warns. With kassapaiva 20240105 and machine date 20240106 the cashier sees
    // 05.01.2024 and 06.01.2024, and work continues on the open day.
    if (day_buffer.kassapaiva != today) {
        char day[16], machine[16];
        date_text(day, day_buffer.kassapaiva);
        date_text(machine, today);
        kit::beep();
        kit::console_printf("\nVaroitus: Avoinna oleva kassapäivä %s \n", day);
        kit::console_printf("          poikkeaa konepäivästä    %s \n", machine);
        kit::console_print("Paina [enter]\n");
        kit::wait_key();
    }
    set_open_day_current();
    // Written after day_buffer is filled, because the log line ends with its kassapaiva.
    write_start_log("a");
    return 1;
}
