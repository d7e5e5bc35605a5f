// The report selection dialog tq80_list on tq80_fm: defaults, the latest
// cash day, the remembered choices of "tq80_fm.sav" and the report loop.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/choice.h"
#include "common/panels.h"
#include "common/siv_layout.h"
#include "common/strings.h"
#include "common/views.h"
#include "databases/tq1db.h"
#include "engine/db.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "reports/tq8.h"

namespace {

// Puts up the report dialog and runs the chosen report until the user stops. tq80_list loads the
// form over dialog_data, then fills that struct in layers: the defaults, the saved choices, then
// the names and dates that follow from the codes. The order matters, since each layer overwrites
// part of the one before. In the loop the choices are saved first and then run as a report.
report_dialog_data dialog_data;

// Clears the field before copying, so the text ends within it and no old bytes stay behind for
// save_tq80_fm to write out. A field of 11 bytes takes ten characters. The text must not point
// into the field itself.
template <size_t N>
void put(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    copy_max(field, text, static_cast<int>(N - 1));
}

void today_text(char (&out)[11])
{
    std::memset(out, 0, sizeof out);
    long_to_date(out, kit::today(), "DD.MM.YYYY");
}

// The format must take two texts and a number, in that order. The number is kit::error() at the
// time of the call.
void show_load_failure(const char* format)
{
    kit::error_open();
    kit::error_printf(format, TQ8_DIALOG_MODULE, "init_tq80_fm", kit::error());
    kit::wait_key();
    kit::error_hide();
}

// The device's name and paper code, then the paper's name.
void look_up_device_and_paper(report_dialog_data* data)
{
    char name[32] = {}, paper[16] = {};
    SIV_laitetunnus(data->tlaite, name, paper, tq8.choices);
    put(data->tlaite_nimi, name);
    put(data->tpaperi, paper);
    char paper_name[32] = {};
    siv_paper(data->tpaperi, paper_name, tq8.choices);
    put(data->tpaperi_nimi, paper_name);
}

}  // namespace

// On 1 the caller owns the form and frees it with form_free; on 0 *form is null and the user has
// already been shown the message.
int init_tq80_fm(kit::Form** form, report_dialog_data* data)
{
    *form = nullptr;
    kit::Library* lib = kit::open_library(TQ8_LIBRARY);
    if (lib == nullptr) {
        show_load_failure("%s%s Virhe näyttökirjaston avaamisessa, err=%d");
        return 0;
    }
    *form =
        kit::load_form(lib, "tq80_fm", data, &report_dialog_data_layout, tq8_names, tq8.choices);
    // Kept before close_library, so the message below shows the loading error whatever closing
    // does to the code.
    int err = kit::error();
    kit::close_library(lib);
    if (*form == nullptr) {
        kit::set_error(err);
        show_load_failure("%s%s Virhe näytön lataamisessa, err=%d");
        return 0;
    }
    return 1;
}

int clear_tq80_fm(kit::Form*, report_dialog_data* data)
{
    std::memset(data, 0, sizeof *data);
    put(data->tlista, "MYYJAYHD");
    siv_list_name(data->tlista, data->tlista_nimi, tq8.choices);
    put(data->tjarj, "PÄIVÄ");
    siv_order_name(data->tjarj, data->tjarj_nimi, tq8.choices);
    put(data->tlaite, "PRN");
    look_up_device_and_paper(data);
    today_text(data->lpszAlkuPvm);
    today_text(data->lpszLoppuPvm);
    char device[9] = {};
    // The default device replaces PRN after the look-up above, so its name and paper come from the
    // next look-up, in latest_day_tq80_fm.
    GetPrivateMfpString("*OLETUSARVOT", "TLAITE", "PRN", device, 8, tq8.choices);
    put(data->tlaite, device);
    put(data->shop_name, tq8.company.shop_name);
    long_to_date(data->date_text, kit::today(), "DD.MM.YYYY");
    return 1;
}

int latest_day_tq80_fm(kit::Form*, report_dialog_data* data)
{
    siv_list_name(data->tlista, data->tlista_nimi, tq8.choices);
    siv_order_name(data->tjarj, data->tjarj_nimi, tq8.choices);
    look_up_device_and_paper(data);
    if (std::strcmp(data->tjarj, "PÄIVÄ") != 0)
        return 1;
    int32_t day = 0;
    if (engine::keylast(tq1db::KASSAPAIVA, TQ8_DB_KASSA) == engine::DONE &&
        engine::crread(tq1db::KASSAPAIVA, &day, TQ8_DB_KASSA) == engine::DONE) {
        long_to_date(data->lpszAlkuPvm, day, "DD.MM.YYYY");
        long_to_date(data->lpszLoppuPvm, day, "DD.MM.YYYY");
    }
    return 1;
}

int save_tq80_fm(kit::Form*, report_dialog_data* data)
{
    // A new file renamed over the old one: a crash never leaves half of it.
    const std::string temp = std::string(TQ80_SAVE_FILE) + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr)
        return 1;
    bool ok = std::fwrite(data, sizeof *data, 1, f) == 1;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // because buffered bytes may not be written until then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), TQ80_SAVE_FILE) != 0)
        std::remove(temp.c_str());
    return 1;
}

// Returns 1 when the saved choices were taken. On 0 data is untouched and the defaults stand,
// since everything is checked in a local copy first.
int load_tq80_fm(report_dialog_data* data)
{
    FILE* f = std::fopen(TQ80_SAVE_FILE, "rb");
    if (f == nullptr)
        return 0;
    report_dialog_data saved;
    size_t n = std::fread(&saved, 1, sizeof saved, f);
    // One more byte means a file of another size: it is refused although the read filled the whole
    // struct.
    bool longer = std::fgetc(f) != EOF;
    std::fclose(f);
    if (n != sizeof saved || longer)
        return 0;
    // Every text ends within its field, whatever the file holds.
    saved.tlista[sizeof saved.tlista - 1] = '\0';
    saved.tjarj[sizeof saved.tjarj - 1] = '\0';
    saved.tlaite[sizeof saved.tlaite - 1] = '\0';
    saved.tpaperi[sizeof saved.tpaperi - 1] = '\0';
    saved.lpszAlkuPvm[sizeof saved.lpszAlkuPvm - 1] = '\0';
    saved.lpszLoppuPvm[sizeof saved.lpszLoppuPvm - 1] = '\0';
    // Only codes that the choice file offers and dates that are dates.
    char value[100];
    int32_t start = 0, end = 0;
    bool sound = chon_selitys(tq8.choices, "*TLISTA", saved.tlista, value, 99) == 0 &&
                 chon_selitys(tq8.choices, "*TJÄRJESTYS", saved.tjarj, value, 99) == 0 &&
                 chon_selitys(tq8.choices, "*TLAITE", saved.tlaite, value, 99) == 0 &&
                 date_to_long(saved.lpszAlkuPvm, &start, "DD.MM.YYYY") == 1 &&
                 date_to_long(saved.lpszLoppuPvm, &end, "DD.MM.YYYY") == 1;
    if (!sound)
        return 0;
    put(data->tlista, saved.tlista);
    put(data->tjarj, saved.tjarj);
    put(data->tlaite, saved.tlaite);
    put(data->tpaperi, saved.tpaperi);
    put(data->lpszAlkuPvm, saved.lpszAlkuPvm);
    put(data->lpszLoppuPvm, saved.lpszLoppuPvm);
    return 1;
}

int tq80_list(kit::Menu*)
{
    report_dialog_data* data = &dialog_data;
    kit::Form* form = nullptr;
    if (init_tq80_fm(&form, data) == 0) {
        kit::cursor_show(false);
        return 1;
    }
    clear_tq80_fm(form, data);
    bool remembered = load_tq80_fm(data) == 1;
    // Copied now because latest_day_tq80_fm puts the device's paper over tpaperi.
    char paper[sizeof data->tpaperi];
    std::memcpy(paper, data->tpaperi, sizeof paper);
    latest_day_tq80_fm(form, data);
    // The paper of the last report rather than the device's own.
    if (remembered && paper[0] != '\0' && std::strcmp(paper, data->tpaperi) != 0) {
        put(data->tpaperi, paper);
        char paper_name[32] = {};
        siv_paper(data->tpaperi, paper_name, tq8.choices);
        put(data->tpaperi_nimi, paper_name);
    }
    kit::form_show(form);
    set_end_date_option(form);
    for (;;) {
        if (kit::form_process(form) == kit::AC_QUIT)
            break;
        // Saved before the run, so the choices are on file whatever becomes of the report; AC_QUIT
        // leaves the loop before this.
        save_tq80_fm(form, data);
        run_report(data);
        if (kysy_KE('k', "", "Tahdotko jatkaa [k/e]", "", "") != 'k')
            break;
    }
    kit::form_hide(form);
    kit::form_free(form);
    kit::cursor_show(false);
    return 1;
}
