// Companions of the page engine: the start of a list with its layout checks,
// the report after every engine call with the dump "siv_prms.log", the
// list, order, paper and device lookups of the report dialogs, the printer
// readiness check and the Esc test between lines.
#pragma once

namespace kit {
struct MemFile;
}

// Function code 0: checks the layout of siv_prms in order, opens the output
// and starts page 1. 0 done; 9 with the refusal in the error text.
short siv_init();

// Shows an error (return code 9, then writes "siv_prms.log") or a warning
// of the last engine call in the error window and waits for a key.
void siv_report();

// Writes the page parameter area into `file` (29 lines, UTF-8). Nothing is
// written when the file cannot be opened.
void siv_dump_prms(const char* file, const char* mode);

// The text of a list code in "*TLISTA" (at most 20 characters): 1 found,
// 0 not (text out stays empty).
int siv_list_name(const char* code, char* text_out, kit::MemFile* mf);
// The same with the order codes of "*TJÄRJESTYS".
int siv_order_name(const char* code, char* text_out, kit::MemFile* mf);

// Row and page length of a paper into siv_prms (built-in papers, else 80 x
// 70), its name into name_out (at most 20 characters; left as it was for an
// unknown paper without a "*TPAPERI" row); the section "*" + code may set
// ROWLENGTH and PAGELENGTH. 1 for a built-in paper, else 0.
int siv_paper(const char* code, char* name_out, kit::MemFile* mf);

// Device defaults into siv_prms (bottom skip 2, top skip 0, form-feed code
// 0, no init string), the display name (20) and paper code (8) of the
// device's "*TLAITE" row; the section "*" + code may set TOP-SKIP,
// BOTTOM-SKIP, FORMFEED and INIT-STRING. 1 found; 0 after a note.
int SIV_laitetunnus(const char* code, char* name_out, char* paper_out, kit::MemFile* mf);

// Tests the printer that `name` denotes (cut to 8 characters in place) until
// it is ready or the user gives up: 0 ready, -1 given up. A name that
// denotes no printer target counts as ready.
int siv_printer_ready(char* name);

// Between lines: 1 when the user pressed Esc (the waiting key is taken and
// a note shown for 2.5 s), else 0.
int siv_esc_pressed();
