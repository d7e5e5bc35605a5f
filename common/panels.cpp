// The question panels, built in code each time they are asked.
#include "common/panels.h"

#include "common/strings.h"
#include "kit/charset.h"
#include "kit/kit.h"
#include "kit/window.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

const char status_hint[] = "Valinta nuolinäppäimillä tai hiirellä";

struct button {
    const char* label;
    int row, col;
    char answer;
    unsigned char letter;  // first letter of the label, upper case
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
    {" KYLLÄ ", 6, 9, 'k', 'K'},
    {" EI ", 6, 26, 'e', 'E'},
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
    {" KYLLÄ ", 2, 11, 'k', 'K'},
    {" EI ", 2, 22, 'e', 'E'},
    {" PERUUTA ", 2, 30, 'c', 'P'},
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

constexpr char NO_ANSWER = '?';

// Builds the panel window with its texts; nullptr when the kit cannot.
kit::Window* build_panel(const panel_layout& p, char texts[][52])
{
    kit::reset_error();
    kit::Window* w =
        kit::window_new(p.row, p.col, p.height, p.width, -1, kit::Border::Single, nullptr, true);
    if (w == nullptr)
        return nullptr;
    int field_attr = kit::role_attr(kit::ROLE_FIELD_PROTECTED);
    for (int r = 0; r < p.text_rows; ++r) {
        kit::window_fill(w, p.text_row + r, p.text_col, p.field_width, ' ', field_attr);
        kit::window_print_at(w, p.text_row + r, p.text_col, texts[r], field_attr, p.field_width);
    }
    kit::window_print_at(w, p.hint1_row, p.hint1_col, p.hint1);
    kit::window_print_at(w, p.hint2_row, p.hint2_col, p.hint2);
    return w;
}

void draw_buttons(kit::Window* w, const panel_layout& p, int active)
{
    for (int i = 0; i < p.button_count; ++i) {
        const button& b = p.buttons[i];
        int attr = kit::role_attr(i == active ? kit::ROLE_HIGHLIGHT : kit::ROLE_BUTTON);
        kit::window_print_at(w, b.row, b.col, b.label, attr);
    }
    const button& a = p.buttons[active];
    kit::window_place_cursor(w, a.row, a.col + 1);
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

// One run of the panel: the answer of the button chosen, or NO_ANSWER when
// the run ended with Esc (*quit set) or F10 without a button.
char run_panel(kit::Window* w, const panel_layout& p, int start, bool* quit)
{
    *quit = false;
    int active = start;
    for (;;) {
        draw_buttons(w, p, active);
        int key = kit::wait_key();
        switch (key) {
        case kit::K_ESC: *quit = true; return NO_ANSWER;
        case kit::K_F10: return NO_ANSWER;
        case kit::K_ENTER:
        case kit::K_SPACE: return p.buttons[active].answer;
        case kit::K_LEFT:
        case kit::K_UP:
        case kit::K_SHIFT_TAB: active = (active + p.button_count - 1) % p.button_count; continue;
        case kit::K_RIGHT:
        case kit::K_DOWN:
        case kit::K_TAB: active = (active + 1) % p.button_count; continue;
        default: break;
        }
        if (key > 0 && key < 0x100) {
            unsigned char c = kit::cp_upper(static_cast<unsigned char>(key));
            for (int i = 0; i < p.button_count; ++i)
                if (p.buttons[i].letter == c)
                    return p.buttons[i].answer;
        }
        kit::beep();
    }
}

int start_button(const panel_layout& p, char default_answer)
{
    (void)p;
    return default_answer == 'k' ? 0 : 1;
}

struct window_deleter {
    void operator()(kit::Window* w) const { kit::window_free(w); }
};
using window_ptr = std::unique_ptr<kit::Window, window_deleter>;

// Keeps the status row of whoever asked.
struct status_guard {
    std::string saved;
    status_guard() : saved(kit::status_text()) { kit::status_set(status_hint); }
    ~status_guard() { kit::status_set(saved.c_str()); }
};

}  // namespace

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
    window_ptr w(build_panel(ke_layout, texts));
    if (!w)
        build_failed("kysy_KE", line1 ? line1 : "");
    status_guard status;
    kit::window_show(w.get());
    char answer = NO_ANSWER;
    while (answer == NO_ANSWER) {
        bool quit = false;
        answer = run_panel(w.get(), ke_layout, start_button(ke_layout, default_answer), &quit);
    }
    return answer;
}

char kysy_KEP(char default_answer, const char* text)
{
    char texts[1][52];
    copy_max(texts[0], (text && *text) ? text : "/Talletetaanko tiedot?", 50);
    if (texts[0][0] == '/')
        center_text(texts[0] + 1, texts[0], 51);
    window_ptr w(build_panel(kep_layout, texts));
    if (!w)
        build_failed("kysy_KEP", text ? text : "");
    status_guard status;
    kit::window_show(w.get());
    bool quit = false;
    char answer = run_panel(w.get(), kep_layout, start_button(kep_layout, default_answer), &quit);
    if (quit)
        answer = 'c';
    return answer;
}
