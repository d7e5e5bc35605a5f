// The list dialog tq58_fm with its saved settings "tq58_fm.sav".
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "common/panels.h"
#include "common/siv_layout.h"
#include "common/views.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "products/tq5.h"

// The form tq58_fm is bound to this struct, so what is typed on the screen is what gets saved and
// printed. Its raw bytes are also the content of the save file, so a change of its size makes old
// files too short or shifts their fields.
list_dialog_data list_dialog;

namespace {

constexpr const char* MODULE = "TQ058: ";
constexpr const char* SAVE_FILE = "tq58_fm.sav";

template <size_t N>
void end_inside(char (&field)[N])
{
    // A field that filled its whole width loses its last character: an array of N bytes holds at
    // most N - 1 characters.
    field[N - 1] = '\0';
}

// A code read from the file that holds control bytes is no code of ours.
template <size_t N>
void keep_or_default(char (&field)[N], const char* def)
{
    // The scan ends at the first NUL, so bytes behind the text do not count. One byte below 0x20
    // replaces the whole field: a device code "P", 0x01, "N" becomes "PRN". Without the cast,
    // letters such as ä would be negative where char is signed and would count as control bytes.
    for (size_t i = 0; i < N && field[i] != '\0'; ++i)
        if (static_cast<unsigned char>(field[i]) < 0x20) {
            copy_field(field, N, def, std::strlen(def));
            return;
        }
}

// The names follow from the codes, so whatever the file held in them is replaced. The device comes
// before the paper because SIV_laitetunnus fills in paper_code, which siv_paper then reads.
void look_up_names(list_dialog_data* d)
{
    siv_list_name(d->list_code, d->list_name, tq5.choices);
    siv_order_name(d->order_code, d->order_name, tq5.choices);
    SIV_laitetunnus(d->device_code, d->device_name, d->paper_code, tq5.choices);
    siv_paper(d->paper_code, d->paper_name, tq5.choices);
}

// False when there is no current cell or its text cannot be had; the handlers then leave the shown
// names alone.
bool field_text(kit::Form* form, char* out, size_t size)
{
    kit::Field* f = kit::form_current_cell(form);
    return f != nullptr && kit::item_text(f, out, size) >= 0;
}

bool field_changed(kit::Form* form)
{
    kit::Field* f = kit::form_current_cell(form);
    return f != nullptr && kit::item_changed(f);
}

}  // namespace

void tq58_defaults(list_dialog_data* d)
{
    std::memset(d, 0, sizeof *d);
    copy_field(d->list_code, "HINNASTO");
    copy_field(d->order_code, "LAJITKDI");
    copy_field(d->device_code, "PRN");
    // The limits are compared as text with strcmp, so "450 100 200" lies between these two.
    copy_field(d->first_sort, "000-000-000");
    copy_field(d->last_sort, "999-999-999");
}

// When the file cannot be opened or is short, the struct is left as it was, so the caller must run
// tq58_defaults first.
void read_tq58_sav(list_dialog_data* d, const char* file)
{
    int fd = open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Read into a local so that a short read cannot leave the caller's struct half replaced.
    list_dialog_data read{};
    ssize_t n = ::read(fd, &read, sizeof read);
    close(fd);
    // A short file is not one of ours: the defaults stand.
    if (n != static_cast<ssize_t>(sizeof read))
        return;
    *d = read;
    // The file may hold fields without a NUL. They have to be ended here, before look_up_names,
    // strcmp or the form treat them as strings.
    end_inside(d->shop_name);
    end_inside(d->date);
    end_inside(d->unused_1);
    end_inside(d->unused_2);
    end_inside(d->list_code);
    end_inside(d->list_name);
    end_inside(d->order_code);
    end_inside(d->order_name);
    end_inside(d->device_code);
    end_inside(d->device_name);
    end_inside(d->paper_code);
    end_inside(d->paper_name);
    end_inside(d->first_sort);
    end_inside(d->last_sort);
    keep_or_default(d->list_code, "HINNASTO");
    keep_or_default(d->order_code, "LAJITKDI");
    keep_or_default(d->device_code, "PRN");
    keep_or_default(d->paper_code, "");
    keep_or_default(d->first_sort, "000-000-000");
    keep_or_default(d->last_sort, "999-999-999");
}

void write_tq58_sav(const list_dialog_data* d, const char* file)
{
    // There is no O_TRUNC because one struct of fixed size is written from the start. An older,
    // longer file keeps its tail, which read_tq58_sav does not read.
    int fd = open(file, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    ssize_t n = ::write(fd, d, sizeof *d);
    (void)n;
    close(fd);
}

int tq58_list()
{
    kit::Library* lib = kit::open_library(TQ5_LIBRARY);
    if (lib == nullptr) {
        char text[100];
        std::snprintf(text, sizeof text, "%s%s Virhe näyttökirjaston avaamisessa, err=%d", MODULE,
                      "init_tq58_fm", kit::error());
        kit::error_show(text, false, true);
        return 1;
    }
    kit::Form* f = kit::load_form(lib, "tq58_fm", &list_dialog, &list_dialog_data_layout, tq5_names,
                                  tq5.choices);
    // Taken before close_library so that the message below tells the error of the load and not of
    // the close.
    int err = kit::error();
    kit::close_library(lib);
    if (f == nullptr) {
        char text[100];
        std::snprintf(text, sizeof text, "%s%s Virhe näytön lataamisessa, err=%d", MODULE,
                      "init_tq58_fm", err);
        kit::error_show(text, false, true);
        return 1;
    }

    // The order matters: defaults, then the saved file over them, then the values that must be of
    // today whatever the file says. The names come last because they are looked up from the final
    // codes.
    tq58_defaults(&list_dialog);
    read_tq58_sav(&list_dialog, SAVE_FILE);
    copy_field(list_dialog.shop_name, tq5.shop.shop_name);
    std::memset(list_dialog.date, 0, sizeof list_dialog.date);
    long_to_date(list_dialog.date, kit::today(), "DD.MM.YYYY");
    std::memset(list_dialog.unused_1, 0, sizeof list_dialog.unused_1);
    std::memset(list_dialog.unused_2, 0, sizeof list_dialog.unused_2);
    look_up_names(&list_dialog);

    kit::form_show(f);
    kit::form_redraw(f);
    while (kit::form_process(f) != kit::AC_QUIT) {
        // Saved before the code is examined, so the choices are kept even when no list comes out
        // of them.
        write_tq58_sav(&list_dialog, SAVE_FILE);
        const char* code = list_dialog.list_code;
        if (std::strcmp(code, "HINNASTO") == 0 || std::strcmp(code, "INVENTAA") == 0) {
            print_price_list(code, list_dialog.order_code, list_dialog.device_code,
                             list_dialog.first_sort, list_dialog.last_sort);
        } else {
            char text[100];
            std::snprintf(text, sizeof text, "%s%s tuntematon listatunnus %s", MODULE, "tq58_list",
                          code);
            kit::error_show(text, false, true);
        }
        // The answer k goes round again with the same values still in the form.
        if (kysy_KE('k', "", "Tahdotko jatkaa [k/e]", "", "") != 'k')
            break;
        kit::form_redraw(f);
    }
    kit::form_free(f);
    kit::cursor_show(false);
    return 1;
}

int EF_tlista(kit::Form* form)
{
    char code[16];
    if (kit::form_is_quitting(form) || !field_text(form, code, sizeof code))
        return 1;
    char name[32];
    siv_list_name(code, name, tq5.choices);
    kit::form_put_text(form, "tlista_nimi", name);
    return 1;
}

int EF_tjarj(kit::Form* form)
{
    char code[16];
    // The order name is looked up again only after a change, while EF_tlista and EF_tlaite refresh
    // theirs on each call that is not a quit.
    if (kit::form_is_quitting(form) || !field_changed(form) || !field_text(form, code, sizeof code))
        return 1;
    char name[32];
    siv_order_name(code, name, tq5.choices);
    kit::form_put_text(form, "tjarj_nimi", name);
    return 1;
}

int EF_tlaite(kit::Form* form)
{
    char code[16];
    if (kit::form_is_quitting(form) || !field_text(form, code, sizeof code))
        return 1;
    bool changed = field_changed(form);
    char name[32], paper[16];
    SIV_laitetunnus(code, name, paper, tq5.choices);
    kit::form_put_text(form, "tlaite_nimi", name);
    // The paper name follows the device only when the device was changed. Passing through the
    // field would otherwise replace the name of a paper chosen separately.
    if (changed) {
        char paper_name[32] = "";
        siv_paper(paper, paper_name, tq5.choices);
        kit::form_put_text(form, "tpaperi_nimi", paper_name);
    }
    return 1;
}

int EF_tpaperi(kit::Form* form)
{
    char code[16];
    if (kit::form_is_quitting(form) || !field_text(form, code, sizeof code))
        return 1;
    char name[32] = "";
    siv_paper(code, name, tq5.choices);
    kit::form_put_text(form, "tpaperi_nimi", name);
    return 1;
}
