// The output set-up of the lists and reports: from the device code of a
// report dialog it chooses the screen, a printer or a file (asking for the
// file name or testing the printer) and fills the page layout of siv_prms
// from the report defaults and the list's own choice-file section. Each
// program wraps it with its accepted list codes and its own texts.
#pragma once

namespace kit {
struct MemFile;
}

struct report_program {
    const char* module_id;          // "TQ081: "
    const char* function_name;      // "kassa_prms"
    const char* const* list_codes;  // accepted list codes, ending with nullptr
};

// 'P' for a printer name, 'N' for exactly "NÄYTTÖ", else 'L' (a file).
char report_output_kind(const char* device);

// Output kind into *output_kind, then siv_prms: the output file name, the
// open code, the layout defaults of an accepted list code (an unknown one is
// announced and gets zeros) and the section "*" + list code. Only a list
// file the user chose to extend ("a") is appended to; the screen file and
// every other file start anew, a printer target is opened as printers are.
// 0 to go on, -1 when the user quit the file prompt or gave up on the
// printer (siv_prms is then as it was).
short report_output_prms(const report_program& program, const char* list_code, const char* device,
                         kit::MemFile* mf, char* output_kind);
