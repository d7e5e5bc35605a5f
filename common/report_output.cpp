// The output set-up shared by the reports and the product lists.
#include "common/report_output.h"

#include "common/choice.h"
#include "common/fileprompt.h"
#include "common/siv.h"
#include "common/siv_layout.h"
#include "common/strings.h"
#include "kit/kit.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Prepares siv_prms for one list before the engine starts it. report_output_prms first settles the
// destination through report_output_kind and choose_output, and leaves with -1 if that is refused.
// Only then does it lay down default layout values and let the list's own choice-file section
// override them. The read helpers leave their target alone when a key is missing, so whatever was
// set earlier stands.
constexpr short VALUE_LEN = 99;
constexpr int INIT_LEN = 29;
constexpr const char* SCREEN_FILE = "TQLISTA.$$$";

// A null list_codes accepts nothing, so every code then takes the unknown-code path.
bool accepted(const report_program& program, const char* code)
{
    for (const char* const* c = program.list_codes; c != nullptr && *c != nullptr; ++c)
        if (std::strcmp(*c, code) == 0)
            return true;
    return false;
}

bool read_value(kit::MemFile* mf, const std::string& section, const char* key, char* value)
{
    return mf != nullptr && chon_selitys(mf, section.c_str(), key, value, VALUE_LEN) == 0;
}

void read_number(kit::MemFile* mf, const std::string& section, const char* key, short* out)
{
    char value[VALUE_LEN + 1];
    if (read_value(mf, section, key, value))
        *out = parse_digits(value);
}

void read_init_string(kit::MemFile* mf, const std::string& section)
{
    char value[VALUE_LEN + 1];
    if (read_value(mf, section, "INIT-STRING", value))
        copy_max(siv_prms.init_string, value, INIT_LEN);
}

// Step 2 by kind: the name of the output and how it is opened.
short choose_output(char kind, const char* device, kit::MemFile* mf)
{
    if (kind == 'L') {
        char name[sizeof siv_prms.file_name];
        copy_max(name, siv_prms.file_name, sizeof name - 1);
        char mode[2] = "?";
        // The prompt works on local copies, so quitting leaves file_name and open_code untouched.
        if (kysy_nimi_tdsto(name, mode) == kit::AC_QUIT)
            return -1;
        copy_max(siv_prms.file_name, name, sizeof siv_prms.file_name - 1);
        siv_prms.open_code = mode[0] == 'a' ? 1 : 0;
        return 0;
    }
    if (kind == 'P') {
        char printer[sizeof siv_prms.file_name];
        copy_max(printer, device, sizeof printer - 1);
        char saved_init[sizeof siv_prms.init_string];
        std::memcpy(saved_init, siv_prms.init_string, sizeof saved_init);
        // The printer's own init string is in place while siv_printer_ready runs; the saved copy
        // undoes it when the printer is refused.
        read_init_string(mf, std::string("*") + device);
        if (siv_printer_ready(printer) != 0) {
            std::memcpy(siv_prms.init_string, saved_init, sizeof saved_init);
            return -1;
        }
        copy_max(siv_prms.file_name, device, sizeof siv_prms.file_name - 1);
        siv_prms.open_code = 0;  // the printer target appends by itself
        return 0;
    }
    // The engine opens its private temporary file for kind 'N' and does not use this name.
    copy_max(siv_prms.file_name, SCREEN_FILE, sizeof siv_prms.file_name - 1);
    siv_prms.open_code = 0;
    return 0;
}

}  // namespace

char report_output_kind(const char* device)
{
    if (is_printer_name(device))
        return 'P';
    if (std::strcmp(device, "NÄYTTÖ") == 0)
        return 'N';
    return 'L';
}

short report_output_prms(const report_program& program, const char* list_code, const char* device,
                         kit::MemFile* mf, char* output_kind)
{
    char kind = report_output_kind(device);
    if (choose_output(kind, device, mf) != 0)
        return -1;
    *output_kind = kind;

    // Row length, page length, top and bottom skip and form feed are not reset here; they keep the
    // values they had on entry.
    siv_prms.title_lines = 0;
    siv_prms.title_skip = 0;
    siv_prms.heading_lines = 0;
    siv_prms.heading_skip = 0;
    siv_prms.blank_line_after = 0;
    siv_prms.footer_lines = 0;
    siv_prms.footer_skip = 0;
    siv_prms.pageno_row = 0;
    siv_prms.pageno_col = 0;
    siv_prms.left_margin = 0;

    if (accepted(program, list_code)) {
        siv_prms.title_lines = 4;
        siv_prms.title_skip = 2;
        // Rows count from 0 in the engine, so 3 is the fourth and last title line. With a row
        // length of 80 the number starts at column 72.
        siv_prms.pageno_row = 3;
        siv_prms.pageno_col = static_cast<short>(siv_prms.row_length - 8);
        siv_prms.left_margin = 8;
    } else {
        char text[128];
        std::snprintf(text, sizeof text, "%s%s listatunnus '%s'", program.module_id,
                      program.function_name, list_code);
        error_note(text);
    }

    std::string section = std::string("*") + list_code;
    // Read after the defaults so that the section wins: without LEFT-MARGIN an accepted list keeps
    // 8. An INIT-STRING here also replaces the one read for the printer.
    read_number(mf, section, "ROWLENGTH", &siv_prms.row_length);
    read_number(mf, section, "PAGELENGTH", &siv_prms.page_length);
    read_number(mf, section, "LEFT-MARGIN", &siv_prms.left_margin);
    read_number(mf, section, "BLANK-LINE-AFTER", &siv_prms.blank_line_after);
    read_init_string(mf, section);
    return 0;
}
