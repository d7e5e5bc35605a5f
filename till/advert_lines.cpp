// Used when the document settings module is not built.
#include "till/advert_lines.h"

#include <cstring>

#include "common/choice.h"
#include "common/strings.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"
#include "till/actions.h"

kit::MemFile* tq14_clist_mfp = nullptr;
// The first advert_count rows are in use; the rest are empty strings.
char advert_lines[ADVERT_MAX][ADVERT_WIDTH + 1];
int advert_count = 0;

// Both results are reset before the null check, so a failed call leaves no lines from an earlier
// one.
int rakenna_mainos_taulu()
{
    std::memset(advert_lines, 0, sizeof advert_lines);
    advert_count = 0;
    if (tq14_clist_mfp == nullptr) {
        kit::error_show("rakenna_mainos_taulu: tq14_clist_mfp on muodostamatta", false, true);
        return 0;
    }
    // Key 0 is written "0 " so that it does not also match rows "01".. of
    // a longer numbering.
    static const char* const keys[ADVERT_MAX] = {"0 ", "1", "2", "3", "4"};
    for (const char* key : keys) {
        // Selected anew for each key, because the selection is cleared before the value is read
        // and before either way out of the loop.
        if (kit::mf_select(tq14_clist_mfp, "*MAINOS") != 0)
            break;
        bool present = kit::mf_find(tq14_clist_mfp, key) >= 0;
        kit::mf_clear_selection(tq14_clist_mfp);
        if (!present)
            break;
        char value[81];
        GetPrivateMfpString("*MAINOS", key, "", value, 80, tq14_clist_mfp);
        if (value[0] == '\0')
            continue;
        // Rows are packed: with values "A", "" and "B" for the first three keys, "B" lands in row
        // 1 and the count is 2.
        copy_max(advert_lines[advert_count], value, ADVERT_WIDTH);
        ++advert_count;
    }
    return advert_count;
}

void load_document_file()
{
    kit::mf_free(tq14_clist_mfp);
    tq14_clist_mfp = load_choice_file("tq14.cho");
}

int build_advert_lines()
{
    return rakenna_mainos_taulu();
}

void free_document_file()
{
    kit::mf_free(tq14_clist_mfp);
    // A later build then reports the missing file instead of reading freed memory.
    tq14_clist_mfp = nullptr;
}
