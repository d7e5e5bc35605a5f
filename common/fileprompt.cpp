#include "common/fileprompt.h"

#include "common/panels.h"
#include "common/printer.h"
#include "common/strings.h"
#include "kit/charset.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "kit/window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int NAME_LEN = 24;

char prompt_mode[2];             // "", "w", "a" or "q"
char prompt_name[NAME_LEN + 1];  // the panel's field

void set_mode(const char* m)
{
    copy_max(prompt_mode, m, 1);
}

const char* kit_error_word(int e)
{
    return e == kit::KE_MEMORY ? "out of memory" : "error?";
}

// The existing-file menu: its choice sets the mode (empty asks again).
void ask_existing_file()
{
    kit::Menu* m = init_kysy_attr_tdsto();
    if (m == nullptr) {
        int e = kit::error();
        beep_times(1);
        char text[96];
        std::snprintf(text, sizeof text, "VIRHE: kysy_attr_tdsto alustus: %d=%s", e,
                      kit_error_word(e));
        message_wait(text);
        set_mode("q");
        return;
    }
    set_mode("");
    kit::menu_run(m);
    kit::menu_free(m);
}

// The printer of a typed device name: one status test, one question.
void check_printer(const char* name)
{
    set_mode("w");
    int st = printer_target_status(name);
    if (st < 0)
        st = -99;  // not a device we know: not tested
    else if ((st & PRINTER_TROUBLE) == 0)
        st = 0;
    if (st == 0)
        return;

    char text[96];
    const char* second = "";
    if (st == 0x08) {
        std::snprintf(text, sizeof text, "Kirjoitin (%s) on OFFLINE", name);
    } else if (st == 0x28) {
        std::snprintf(text, sizeof text, "Kirjoitin (%s) on vailla paperia", name);
    } else if (st == 0x30) {
        std::snprintf(text, sizeof text, "Kirjoitin (%s) ei ole päällä, asentamatta", name);
        second = "tai sen tunnus on kirjoitettu väärin ";
    } else {
        std::snprintf(text, sizeof text, "Tuntematon kirjoittimen (%s) paluukdi %d", name, st);
    }
    if (kysy_KE('k', text, second, "Tahdotko jatkaa", "") != 'k')
        set_mode("q");
}

void refuse(const char* name, const char* why)
{
    char text[96];
    std::snprintf(text, sizeof text, "'%s' %s, anna tiedoston nimi", name, why);
    message_wait(text);
    set_mode("");
}

// What the name is, looked at before anything is opened: opening a FIFO
// would wait for a writer for good.
void check_file(const char* name)
{
    // The name is CP437 text; the file system's names are UTF-8.
    std::string path = kit::to_utf8(name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        set_mode("w");  // a new file
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        refuse(name, "on hakemisto");
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        refuse(name, "ei ole tavallinen tiedosto");
        return;
    }
    if (access(path.c_str(), R_OK) != 0) {
        set_mode("w");  // one that cannot be read counts as missing
        return;
    }
    ask_existing_file();
}

}  // namespace

int is_printer_name(const char* name)
{
    // The whole device name only: "PRNLISTA" and "COMMENTS.TXT" are files.
    struct stem {
        const char* text;
        bool numbered;
    };
    static const stem stems[] = {{"PRN", false}, {"prn", false}, {"LPT", true},
                                 {"lpt", true},  {"COM", true},  {"com", true}};
    for (const stem& s : stems) {
        if (std::strncmp(name, s.text, 3) != 0)
            continue;
        const char* rest = name + 3;
        if (s.numbered && !(*rest >= '0' && *rest <= '9'))
            return 0;
        if (s.numbered)
            ++rest;
        return std::strcmp(rest, "") == 0 || std::strcmp(rest, ":") == 0;
    }
    return 0;
}

kit::Form* init_kysy_nimi_tdsto(char* name_buffer)
{
    kit::FormDesc panel;
    panel.name = "kysy_nimi_tdsto";
    panel.row = 10;
    panel.col = 14;
    panel.height = 7;
    panel.width = 31;
    panel.border = kit::Border::Single;
    panel.shadow = true;
    kit::Form* f = kit::form_new(panel);
    if (f == nullptr)
        return nullptr;
    kit::form_add_text(f, 1, 2, "Anna tulostiedoston nimi");
    kit::FieldDesc fs;
    fs.name = "tdsto_nimi";
    fs.row = 3;
    fs.col = 2;
    fs.data = name_buffer;
    fs.type = kit::Type::Text;
    // 25 bytes hold 24 visible characters and the ending null, the same as prompt_name.
    fs.size = NAME_LEN + 1;
    fs.width = NAME_LEN;
    kit::Field* field = kit::form_add_field(f, fs);
    if (field == nullptr) {
        kit::form_free(f);
        return nullptr;
    }
    kit::item_set_validator(field, VAL_kysy_tdsto);
    kit::item_set_hook(field, kit::HookSlot::EF, EF_kysy_tdsto);
    // One field: Enter accepts the name, as F10 does.
    kit::form_event_set(f, kit::K_ENTER, kit::form_key_accept);
    return f;
}

kit::Menu* init_kysy_attr_tdsto()
{
    kit::MenuDesc panel;
    panel.name = "kysy_attr_tdsto";
    panel.kind = kit::MenuKind::Popup;
    panel.row = 15;
    panel.col = 23;
    panel.width = 38;
    panel.border = kit::Border::Single;
    panel.title = "Tiedosto on jo olemassa, tahdotko:";
    panel.shadow = true;
    panel.esc_leaves = true;  // Esc leaves the mode empty: the name is asked again
    kit::Menu* m = kit::menu_new(panel);
    if (m == nullptr)
        return nullptr;
    if (kit::menu_add_item(m, "Nimetä tiedoston uudellen", kysy_tdsto_uusi) < 0 ||
        kit::menu_add_item(m, "Lisää vanhan perään", kysy_tdsto_lisa) < 0 ||
        kit::menu_add_item(m, "Kirjoittaa entisen päälle", kysy_tdsto_paal) < 0) {
        kit::menu_free(m);
        return nullptr;
    }
    return m;
}

int VAL_kysy_tdsto(char* text, kit::Field*, kit::Form*)
{
    if (text == nullptr || text[0] == '\0') {
        kit::error_show("Anna tiedoston tai kirjoittimen tunnus.   ESC=Keskeytä", false, false);
        beep_times(1);
        return 0;
    }
    return 1;
}

int EF_kysy_tdsto(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    char name[NAME_LEN + 1];
    if (kit::form_text(form, "tdsto_nimi", name, sizeof name) < 0)
        copy_max(name, prompt_name, NAME_LEN);
    if (name[0] == '\0')
        return 1;  // refused by the validation; the cursor stays

    if (is_printer_name(name)) {
        check_printer(name);
    } else {
        check_file(name);
    }
    kit::form_set_next_action(form, kit::AC_EXIT);
    return 1;
}

int kysy_tdsto_uusi(kit::Menu*)
{
    // The three handlers return the same value to the menu and differ only in the mode they set.
    set_mode("");
    return -2;
}

int kysy_tdsto_lisa(kit::Menu*)
{
    set_mode("a");
    return -2;
}

int kysy_tdsto_paal(kit::Menu*)
{
    set_mode("w");
    return -2;
}

int kysy_nimi_tdsto(char* name, char* mode)
{
    std::memset(prompt_name, 0, sizeof prompt_name);
    kit::reset_error();
    kit::Form* f = init_kysy_nimi_tdsto(prompt_name);
    if (f == nullptr) {
        int e = kit::error();
        beep_times(1);
        char text[96];
        std::snprintf(text, sizeof text, "VIRHE: kysy_nimi_tdsto alustus: %d=%s, error=%d ", e,
                      kit_error_word(e), e);
        message_wait(text);
        return kit::AC_QUIT;
    }
    copy_max(prompt_name, name, NAME_LEN);
    // A mode left from an earlier prompt would end the loop after one round, even if the hook had
    // decided nothing.
    set_mode("");
    int result;
    do {
        result = kit::form_run(f);
    } while (prompt_mode[0] == '\0' && result != kit::AC_QUIT);
    kit::form_free(f);
    if (prompt_mode[0] == 'q')
        result = kit::AC_QUIT;
    // After a quit the caller's name and mode stay untouched. Otherwise `name` needs 25 bytes and
    // `mode` 2, each with its ending null.
    if (result != kit::AC_QUIT) {
        copy_max(name, prompt_name, NAME_LEN);
        copy_max(mode, prompt_mode, 1);
    }
    return result;
}
