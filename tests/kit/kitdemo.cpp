// kitdemo: a small program on the kit for the end-to-end tests (not shipped).
// Shows a window, takes typed text and keys, runs a menu on F2; F10 ends
// normally, F4 calls exit(1), F5 ends through the kit's fatal exit, F6 runs a form.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/form.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "kit/window.h"

namespace {

int first_act(kit::Menu*)
{
    kit::message_timed("Valittu: Ensimmäinen", 50);
    return 0;
}
int close_act(kit::Menu*)
{
    // The result tells the menu what to do next: this item, labelled as ending the menu, gives -2
    // where first_act() gives 0.
    return -2;
}

// The form edits this buffer in place. The name has 20 characters plus the closing null, matching
// the field's width of 20 and size of 21.
struct DemoData {
    char name[21];
    int32_t amount;
};

// F6: a small form on a data buffer; F10 accepts, Esc quits.
std::string run_form()
{
    // Zeroed, so the form opens with an empty name and a zero amount. The fields point into d,
    // which therefore has to outlive the form.
    DemoData d{};
    kit::FormDesc fs;
    fs.name = "demo_fm";
    fs.row = 6;
    fs.col = 15;
    fs.height = 7;
    fs.width = 50;
    fs.border = kit::Border::Single;
    fs.attr = 1;
    fs.title = " Lomake ";
    fs.shadow = true;
    fs.status = "F10=Hyväksy, ESC=Keskeytä";
    kit::Form* f = kit::form_new(fs);
    if (!f)
        return "ei lomaketta";
    kit::form_add_text(f, 1, 2, "Nimi");
    kit::FieldDesc name;
    name.name = "nimi";
    name.row = 1;
    name.col = 12;
    name.data = d.name;
    name.type = kit::Type::Text;
    name.size = sizeof d.name;
    name.width = 20;
    kit::form_add_field(f, name);
    kit::form_add_text(f, 3, 2, "Summa");
    kit::FieldDesc amount;
    amount.name = "summa";
    amount.row = 3;
    amount.col = 12;
    amount.data = &d.amount;
    amount.type = kit::Type::Long;
    amount.size = sizeof d.amount;
    amount.pic = "#####@##";
    kit::form_add_field(f, amount);
    int r = kit::form_run(f, 0);
    kit::form_free(f);
    if (r != kit::AC_EXIT)
        return "lomake keskeytetty";
    // The amount is printed as the stored integer, without the field's picture.
    return std::string("lomake ") + d.name + " " + std::to_string(d.amount);
}

// Passed to kit::start(), which calls it before the kit counts as started. The two size texts are
// formats: each must keep four %d, the needed size first and the present one after it.
void configure()
{
    kit::config().general_texts[kit::TXT_NO_HELP] = "Ei ohjeita saatavilla";
    kit::config().general_texts[kit::TXT_TOO_SMALL] =
        "Pääte on liian pieni: ohjelma tarvitsee vähintään %d x %d merkkiä, nyt %d x %d.\n";
    kit::config().general_texts[kit::TXT_SHRUNK] =
        "Pääte on liian pieni: ohjelma tarvitsee vähintään %d x %d merkkiä, nyt %d x %d.";
}

}  // namespace

int main()
{
    if (kit::start(configure) != 0)
        return 1;
    // Written only after a successful start, so a test that finds the file knows the kit is up and
    // which process to signal.
    if (const char* pf = std::getenv("KITDEMO_PIDFILE")) {
        if (FILE* f = std::fopen(pf, "w")) {
            std::fprintf(f, "%d\n", static_cast<int>(::getpid()));
            std::fclose(f);
        }
    }
    kit::clear_screen();
    kit::console_printf("kitdemo ver. 1.0\n");
    kit::Window* w = kit::window_new(3, 10, 10, 60, 1, kit::Border::Double, " Kitdemo ", true);
    kit::window_show(w);
    kit::window_print(w, "F2=valikko F4=exit(1) F5=fatal F10=lopetus\n");
    kit::Menu* menu =
        kit::menu_new("demo", kit::MenuKind::Popup, 8, 30, 0, 1, kit::Border::Single, " Valikko ");
    kit::menu_add_item(menu, "Ensimmäinen", first_act, "Ensimmäinen valinta");
    kit::menu_add_item(menu, "Lopeta valikko", close_act, "Takaisin");

    std::string text;
    std::string last = "-";
    for (;;) {
        std::string t = "Teksti: " + text;
        std::string k = "Näppäin: " + last;
        kit::window_print_at(w, 4, 2, t.c_str(), -1, 50);
        kit::window_print_at(w, 5, 2, k.c_str(), -1, 50);
        // The column is counted in bytes, which works because typed text holds one byte per
        // character. With "Teksti: " the cursor goes from column 10 when empty to 50 when full.
        kit::window_place_cursor(w, 4, 2 + static_cast<int>(t.size()));
        int key = kit::wait_key();
        // Set before the key is acted on, so that the menu and the form can replace the key's name
        // with their result.
        last = kit::key_name(key);
        if (key == kit::K_F10)
            break;
        if (key == kit::K_F4) {
            kit::console_printf("kitdemo: exit(1)\n");
            // std::exit() skips the frees and kit::close() at the end of main; only exit handlers
            // and static destructors still run.
            std::exit(1);
        }
        if (key == kit::K_F5)
            kit::fatal("kitdemo:", "kuolettava virhe");
        if (key == kit::K_F6) {
            last = run_form();
            continue;
        }
        if (key == kit::K_F2) {
            int r = kit::menu_run(menu);
            last = "valikko " + std::to_string(r);
        } else if (key == kit::K_BKSP) {
            if (!text.empty())
                text.pop_back();
        } else if (key >= 0x20 && key <= 0xFF && text.size() < 40) {
            // Codes from 0x100 up are function and cursor keys and add no text. After 40
            // characters further ones are dropped, which keeps the line at 8 + 40 = 48, within the
            // 50 given to the print.
            text.push_back(static_cast<char>(key));
        }
    }
    kit::menu_free(menu);
    kit::window_free(w);
    // Printed while the kit is still open; the cursor then goes to the last row before the close.
    kit::console_printf("kitdemo loppui: %s\n", text.c_str());
    kit::console_goto(kit::screen_rows() - 1, 0);
    kit::close();
    return 0;
}
