// The question panels, built in code as forms each time they are asked.
#include "common/panels.h"

#include "common/strings.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"

#include <cstring>
#include <memory>

namespace {

const char status_hint[] = "Valinta nuolinäppäimillä tai hiirellä";

struct button {
    const char* name;
    const char* label;
    int row, col;
    kit::Hook handler;
};

struct panel_layout {
    const char* name;  // "kysy_KE" / "kysy_KEP"
    int row, col, height, width;
    int text_rows, text_width, field_width;
    int text_row, text_col;
    const button* buttons;
    int button_count;
    const char* hint1;
    int hint1_row, hint1_col;
    const char* hint2;
    int hint2_row, hint2_col;
};

const button ke_buttons[] = {
    {"kylla", " KYLLÄ ", 6, 9, kysy_KE_kylla},
    {"ei", " EI ", 6, 26, kysy_KE_ei},
};
const panel_layout ke_layout = {
    "kysy_KE",
    8,
    13,
    12,
    44,
    4,
    41,
    40,
    1,
    1,
    ke_buttons,
    2,
    "Valitse [Kyllä] tai [Ei] etukirjaimella,",
    8,
    1,
    "hiirellä tai nuolinäppäimillä  <-- , -->",
    9,
    1,
};

const button kep_buttons[] = {
    {"kylla", " KYLLÄ ", 2, 11, kysy_KE_kylla},
    {"ei", " EI ", 2, 22, kysy_KE_ei},
    {"peru", " PERUUTA ", 2, 30, kysy_KE_peru},
};
const panel_layout kep_layout = {
    "kysy_KEP",
    12,
    9,
    8,
    52,
    1,
    51,
    50,
    0,
    0,
    kep_buttons,
    3,
    "Valitse etukirjaimella, hiirellä tai",
    4,
    7,
    "nuolinäppäimillä  <-- , -->",
    5,
    10,
};

// Must differ from every button's answer: kysy_KE repeats the panel while it sees this value.
constexpr char NO_ANSWER = '?';

// The answer the panel's button handler gave (one panel runs at a time).
char panel_answer = NO_ANSWER;

struct form_deleter {
    void operator()(kit::Form* f) const { kit::form_free(f); }
};
using form_ptr = std::unique_ptr<kit::Form, form_deleter>;

// Builds the panel as a form over texts (rows of 52 bytes); its buttons are
// chosen by letter, arrows, Enter or a click, through their handlers.
kit::Form* build_panel(const panel_layout& p, char texts[][52])
{
    kit::reset_error();
    kit::Form* f = kit::form_new({.name = p.name,
                                  .row = p.row,
                                  .col = p.col,
                                  .height = p.height,
                                  .width = p.width,
                                  .border = kit::Border::Single,
                                  .shadow = true,
                                  .status = status_hint});
    if (f == nullptr)
        return nullptr;
    kit::FieldDesc text{.name = "messu",
                        .type = kit::Type::Text,
                        .size = 52,
                        .width = p.field_width,
                        .options = kit::OPT_DISPLAY};
    bool built = true;
    if (p.text_rows > 1) {
        kit::Field* region = kit::form_add_region(f, {.name = "messu_sr",
                                                      .row = p.text_row,
                                                      .col = p.text_col,
                                                      .data = texts,
                                                      .capacity = p.text_rows,
                                                      .stride = 52,
                                                      .shown = p.text_rows});
        built = region != nullptr && kit::region_add_column(region, text) != nullptr;
    } else {
        text.row = p.text_row;
        text.col = p.text_col;
        text.data = texts[0];
        built = kit::form_add_display(f, text) != nullptr;
    }
    for (int i = 0; built && i < p.button_count; ++i) {
        const button& b = p.buttons[i];
        built = kit::form_add_button(f, b.name, b.row, b.col, b.label, b.handler) != nullptr;
    }
    built = built && kit::form_add_text(f, p.hint1_row, p.hint1_col, p.hint1) != nullptr &&
            kit::form_add_text(f, p.hint2_row, p.hint2_col, p.hint2) != nullptr;
    if (!built) {
        kit::form_free(f);
        return nullptr;
    }
    return f;
}

[[noreturn]] void build_failed(const char* name, const char* second_text)
{
    kit::beep();
    int e = kit::error();
    kit::error_open();
    kit::error_printf("VIRHE: %s: %s, error=%d ", name,
                      e == kit::KE_MEMORY ? "out of memory" : "ei löydy?", e);
    kit::wait_key();
    kit::error_hide();
    char first[96];
    std::strcpy(first, "VIEWS_3: 'SK3.DLB' panel '");
    std::strcat(first, name);
    std::strcat(first, "' ei löydy tai mahdu");
    kit::fatal(first, second_text);
}

// One run of the shown panel from KYLLÄ (default 'k') or EI: the answer of
// the button chosen, or NO_ANSWER when it ended without one (*quit: by Esc).
char run_panel(kit::Form* f, char default_answer, bool* quit)
{
    panel_answer = NO_ANSWER;
    kit::Field* start = kit::form_item(f, default_answer == 'k' ? "kylla" : "ei");
    int r = kit::form_process(f, kit::item_index(start));
    *quit = r == kit::AC_QUIT;
    return panel_answer;
}

int choose(kit::Form* f, char answer)
{
    panel_answer = answer;
    kit::form_set_next_action(f, kit::AC_EXIT);
    return 1;
}

}  // namespace

int kysy_KE_kylla(kit::Form* f)
{
    return choose(f, 'k');
}
int kysy_KE_ei(kit::Form* f)
{
    return choose(f, 'e');
}
int kysy_KE_peru(kit::Form* f)
{
    return choose(f, 'c');
}

char kysy_KE(char default_answer, const char* line1, const char* line2, const char* line3,
             const char* line4)
{
    char texts[4][52];
    const char* lines[4] = {line1, line2, line3, line4};
    for (int i = 0; i < 4; ++i) {
        copy_max(texts[i], lines[i] ? lines[i] : "", 40);
        if (texts[i][0] == '/')
            center_text(texts[i] + 1, texts[i], 41);
    }
    form_ptr f(build_panel(ke_layout, texts));
    if (!f)
        build_failed("kysy_KE", line1 ? line1 : "");
    kit::form_show(f.get());
    char answer = NO_ANSWER;
    while (answer == NO_ANSWER) {
        bool quit = false;
        answer = run_panel(f.get(), default_answer, &quit);
    }
    return answer;
}

char kysy_KEP(char default_answer, const char* text)
{
    char texts[1][52];
    copy_max(texts[0], (text && *text) ? text : "/Talletetaanko tiedot?", 50);
    if (texts[0][0] == '/')
        center_text(texts[0] + 1, texts[0], 51);
    form_ptr f(build_panel(kep_layout, texts));
    if (!f)
        build_failed("kysy_KEP", text ? text : "");
    kit::form_show(f.get());
    bool quit = false;
    char answer = run_panel(f.get(), default_answer, &quit);
    if (quit)
        answer = 'c';
    return answer;
}
