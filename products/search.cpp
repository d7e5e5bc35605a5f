// The search prompt by key, built in code over the shown product form.
#include <cstring>

#include "kit/form.h"
#include "kit/kit.h"
#include "products/tq5.h"

namespace {

// Runs a one-field dialog over the product form and passes the trimmed text to dd_keyfind, whose
// result goes back to the caller. The prompts table gives the label and the input picture for each
// key type. A dialog that can't be built, or one that ends in anything but AC_EXIT, returns 2
// without a search.
struct prompt_kind {
    const char* text;
    const char* picture;
};

const prompt_kind prompts[] = {
    {"Anna tuotekdi tai sen alku", "!!!!!!!!!"},
    {"Anna EANkoodi tai sen alku", "9999999999999"},
    {"Anna nimike tai sen alku", "!XXXXXXXXXXXXXXXXXXX"},
    {"Anna lajittelukoodi", "999-999-999"},
};

}  // namespace

int ask_search_key(int32_t key_type)
{
    // A key type outside 0 to 3 gets the first prompt, but dd_keyfind still receives the number
    // unchanged.
    const prompt_kind& p = prompts[key_type >= 0 && key_type <= 3 ? key_type : 0];
    static char text[256];
    // The buffer is static, so without this the previous search text would still be in the field.
    std::memset(text, 0, sizeof text);

    kit::FormDesc d;
    d.name = "ask";
    d.row = 3;
    d.col = 14;
    d.height = 3;
    d.width = 55;
    d.attr = 3;
    d.border = kit::Border::Single;
    d.shadow = true;
    d.help = "*ask";
    d.status = "F1=Ohje  Enter/F10=Hae  Esc=Peruuta";
    kit::Form* f = kit::form_new(d);
    if (f == nullptr)
        return 2;
    kit::form_add_text(f, 0, 1, p.text, 3);
    kit::FieldDesc fd;
    fd.name = "hakukey";
    fd.row = 0;
    fd.col = 31;
    fd.data = text;
    fd.type = kit::Type::Text;
    fd.size = sizeof text;
    fd.pic = p.picture;
    fd.attr[0] = 9;
    fd.attr[1] = 8;
    fd.attr[2] = 10;
    if (kit::form_add_field(f, fd) == nullptr) {
        kit::form_free(f);
        return 2;
    }
    kit::form_event_set(f, kit::K_ENTER, kit::form_key_accept);
    int r = kit::form_run(f);
    kit::form_free(f);
    if (r != kit::AC_EXIT)
        return 2;
    // Picture literals and padding are not part of a key's beginning.
    size_t n = std::strlen(text);
    // An entry of blanks only shrinks to an empty string and is still passed on.
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = '\0';
    return dd_keyfind(key_type, text);
}
