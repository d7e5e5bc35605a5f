// The choice-list validation handler that forms bind by name.
#include "common/choice.h"

#include "kit/form.h"
#include "kit/memfile.h"
#include "kit/window.h"

#include <cstdio>
#include <cstring>
#include <string>

// The search runs in the field's own section, but the memory file may be in use with another one
// selected, so that selection is put back before returning.
int VAL_clist(char* text, kit::Field* field, kit::Form*)
{
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = '\0';
    if (n == 0)
        return 1;

    const char* section = nullptr;
    kit::MemFile* mf = field ? kit::item_choice(field, &section) : nullptr;
    if (mf == nullptr || section == nullptr)
        return -1;
    const char* before = kit::mf_current_section(mf);
    bool had_selection = before != nullptr;
    // Copied because the name is needed after the next select has replaced the current section.
    std::string previous = had_selection ? before : "";
    if (kit::mf_select(mf, section) != 0)
        return -1;

    int result = 1;
    if (kit::mf_find(mf, text) < 0) {
        result = 0;
        char note[160];
        std::snprintf(note, sizeof note, "Tiedon arvo '%s' ei ole sallittu, F2=Valintalista", text);
        kit::error_show(note, false, false);
    }
    if (had_selection) {
        // Failing to restore the old section gives -1, even when the text was found.
        if (kit::mf_select(mf, previous.c_str()) != 0)
            result = -1;
    } else {
        kit::mf_clear_selection(mf);
    }
    return result;
}
