// List, order, paper and device lookups of the report dialogs.
#include "common/siv_layout.h"
#include "common/siv.h"

#include "common/choice.h"
#include "common/strings.h"
#include "kit/kit.h"
#include "kit/window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Buffers for looked-up values are declared one byte larger, for the closing NUL.
constexpr short VALUE_LEN = 99;
constexpr int NAME_LEN = 20;

struct paper_type {
    const char* code;
    const char* name;
    short row_length;
    short page_length;
};

// siv_paper compares the codes exactly, so letter case and trailing blanks matter. A code found
// here also gets its name here, without a look into "*TPAPERI".
const paper_type papers[] = {
    {"JL-VAAKA", "Jatkolomake, vaaka", 133, 48}, {"JL-PYSTY", "Jatkolomake, pysty", 80, 72},
    {"A4-VAAKA", "A4, vaaka", 120, 48},          {"A4-PYSTY", "A4, pysty", 80, 70},
    {"24-PYSTY", "24 riviä, pysty", 80, 24},     {"POSTIENN", "Postiennakko", 80, 24},
};

// The number of a key in the section "*" + code, when the key is there.
bool section_number(kit::MemFile* mf, const std::string& section, const char* key, short* out)
{
    // chon_selitys gives 0 for a hit. Without one, *out is left alone, so callers store their
    // default first and let the section override it. parse_digits turns "-5" into 0 and "99999"
    // into 32767.
    char value[VALUE_LEN + 1];
    if (chon_selitys(mf, section.c_str(), key, value, VALUE_LEN) != 0)
        return false;
    *out = parse_digits(value);
    return true;
}

// Works in place; a text of blanks alone becomes empty.
void cut_trailing_blanks(char* s)
{
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ')
        s[--n] = '\0';
}

int code_name(const char* section, const char* code, char* text_out, kit::MemFile* mf)
{
    // Cleared before the search, so a code that is not found leaves an empty text and not the
    // previous name.
    text_out[0] = '\0';
    char value[VALUE_LEN + 1];
    if (chon_selitys(mf, section, code, value, VALUE_LEN) != 0)
        return 0;
    copy_max(text_out, value, NAME_LEN);
    return 1;
}

}  // namespace

int siv_list_name(const char* code, char* text_out, kit::MemFile* mf)
{
    return code_name("*TLISTA", code, text_out, mf);
}

int siv_order_name(const char* code, char* text_out, kit::MemFile* mf)
{
    return code_name("*TJÄRJESTYS", code, text_out, mf);
}

int siv_paper(const char* code, char* name_out, kit::MemFile* mf)
{
    // These defaults stand for an unknown paper unless its section sets other lengths.
    siv_prms.row_length = 80;
    siv_prms.page_length = 70;
    int result = 0;
    for (const paper_type& p : papers) {
        if (std::strcmp(code, p.code) == 0) {
            siv_prms.row_length = p.row_length;
            siv_prms.page_length = p.page_length;
            copy_max(name_out, p.name, NAME_LEN);
            result = 1;
            break;
        }
    }
    // A hit here supplies just the name; the result stays 0 because the paper is not built in.
    if (result == 0) {
        char value[VALUE_LEN + 1];
        if (chon_selitys(mf, "*TPAPERI", code, value, VALUE_LEN) == 0)
            copy_max(name_out, value, NAME_LEN);
    }
    // Read last, so the section also overrides a built-in paper: A4-VAAKA with PAGELENGTH 50 ends
    // as 120 x 50. The numbers are not range-checked here; siv_init does that when the list
    // starts.
    std::string section = std::string("*") + code;
    section_number(mf, section, "ROWLENGTH", &siv_prms.row_length);
    section_number(mf, section, "PAGELENGTH", &siv_prms.page_length);
    return result;
}

int SIV_laitetunnus(const char* code, char* name_out, char* paper_out, kit::MemFile* mf)
{
    // Every device value is reset first, so nothing of a previously chosen device remains when the
    // new one leaves a key out.
    siv_prms.bottom_skip = 2;
    siv_prms.top_skip = 0;
    siv_prms.formfeed = 0;
    siv_prms.init_string[0] = '\0';
    name_out[0] = '\0';
    paper_out[0] = '\0';

    int found = 0;
    char value[VALUE_LEN + 1];
    // An empty code skips the search and takes the same beep and note as an unknown one.
    if (code[0] != '\0' && chon_selitys(mf, "*TLAITE", code, value, VALUE_LEN) == 0) {
        found = 1;
        // Characters 1-20 name the device, 26-33 give its paper.
        copy_max(name_out, value, NAME_LEN);
        cut_trailing_blanks(name_out);
        // Offset 25 is character 26. The length test keeps the copy inside the text when a row
        // ends before the paper column.
        if (std::strlen(value) > 25) {
            copy_max(paper_out, value + 25, 8);
            cut_trailing_blanks(paper_out);
        }
    } else {
        kit::beep();
        char text[160];
        std::snprintf(text, sizeof text, "SIV_laitetunnus: '%s' ei löytynyt!", code);
        kit::error_show(text, false, true);
    }

    // Read after a failed lookup too, so a section can set these values while the result is 0.
    std::string section = std::string("*") + code;
    section_number(mf, section, "TOP-SKIP", &siv_prms.top_skip);
    section_number(mf, section, "BOTTOM-SKIP", &siv_prms.bottom_skip);
    section_number(mf, section, "FORMFEED", &siv_prms.formfeed);
    if (chon_selitys(mf, section.c_str(), "INIT-STRING", value, VALUE_LEN) == 0) {
        // The padding goes first, then at most 30 characters are kept.
        cut_trailing_blanks(value);
        copy_max(siv_prms.init_string, value, 30);
    }
    return found;
}
