/*
 * Finds the first usable section among a few keys and shows it in a window sized to its text until
 * Enter or Esc. The selected section is state of the help file itself, so help_show() remembers
 * it, lets show_section() read the new one and then puts the old one back. The status text is
 * saved and restored in the same way.
 */
#include "kit/help.h"

#include <algorithm>
#include <string>

#include "kit/config.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"

namespace kit {
namespace {

void show_section(MemFile* mf, const char* name)
{
    int rows = mf_rows(mf);
    int widest = 0;
    for (int r = 0; r < rows; ++r) {
        const char* t = mf_row(mf, r);
        int len = 0;
        if (t) {
            for (const char* p = t; *p; ++p)
                len = static_cast<int>(p - t) + 1;
            // Trailing blanks do not widen the window.
            while (len > 0 && t[len - 1] == ' ')
                --len;
        }
        widest = std::max(widest, len);
    }
    // std::clamp needs the lower bound not above the upper, so at least 7 screen rows here and 36
    // columns below. The + 2 is for the border: on 25 rows, 40 lines give 19 + 2 = 21, placed at
    // row 1.
    int height = std::clamp(rows, 1, screen_rows() - 6) + 2;
    int width = std::clamp(widest, 30, screen_cols() - 6) + 2;
    int row = std::max(1, (screen_rows() - 2 - height) / 2);
    int col = (screen_cols() - width) / 2;
    std::string title = name;
    if (!title.empty() && title[0] == config().mf_chars[0])
        title.erase(0, 1);
    title = " " + title + " ";
    Window* w = window_new(row, col, height, width, role_attr(ROLE_HELP), Border::Double,
                           title.c_str(), true);
    if (!w)
        return;
    // Copied before status_set() replaces it.
    std::string old_status = status_text();
    bool scrolls = rows > window_rows(w) || widest > window_cols(w);
    status_set(general_text(TXT_HELP_LEAVE));
    if (scrolls)
        message_show(general_text(TXT_HELP_SCROLL), false);
    window_attach_memfile(w, mf, 0, 0);
    for (;;) {
        int k = window_browse(w);
        if (k == K_ENTER || k == K_ESC)
            break;
    }
    if (scrolls)
        message_hide();
    window_free(w);
    status_set(old_status.c_str());
}

}  // namespace

int help_show(const char* key1, const char* key2, const char* key3)
{
    MemFile* mf = help_file();
    if (mf) {
        // A copy, since mf_select() below changes the selection; empty means there was none, and
        // the selection is cleared afterwards.
        std::string prev = mf_current_section(mf) ? mf_current_section(mf) : "";
        for (const char* key : {key1, key2, key3}) {
            if (!key || !*key || mf_select(mf, key) != 0)
                continue;
            show_section(mf, key);
            if (prev.empty() || mf_select(mf, prev.c_str()) != 0)
                mf_clear_selection(mf);
            return 0;
        }
    }
    error_show(general_text(TXT_NO_HELP), false, true);
    return -1;
}

int help_for(const char* item_key, const char* owner_key, int general_text_no)
{
    // general_text() supplies the name of a section here, not text to show.
    return help_show(item_key, owner_key, general_text(general_text_no));
}

}  // namespace kit
