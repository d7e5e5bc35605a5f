// The output file and printer prompt of the lists: a name panel, the
// existing-file menu and the printer check.
#pragma once

namespace kit {
struct Form;
struct Field;
struct Menu;
}  // namespace kit

// Runs the name panel with `name` (at least 25 bytes) as the proposal (at
// most 24 characters). Returns AC_QUIT when given up (nothing copied back),
// else the form's end code with the name and the mode ("w" or "a", `mode`
// at least 2 bytes) copied back. The typed name keeps its case and may be
// a path; a name that is no regular file (a directory, FIFO, socket or
// device) is refused and asked again.
int kysy_nimi_tdsto(char* name, char* mode);

// 1 for a whole DOS device name: "PRN", or "LPT" or "COM" and one digit,
// each all upper or all lower case, with or without a trailing ':'; else 0.
int is_printer_name(const char* name);

// The panels, built in code (nullptr when the kit cannot).
kit::Form* init_kysy_nimi_tdsto(char* name_buffer);
kit::Menu* init_kysy_attr_tdsto();

// Handlers of the panels.
int VAL_kysy_tdsto(char* text, kit::Field* field, kit::Form* form);
int EF_kysy_tdsto(kit::Form* form);
int kysy_tdsto_uusi(kit::Menu* menu);  // choose another name
int kysy_tdsto_lisa(kit::Menu* menu);  // "a"
int kysy_tdsto_paal(kit::Menu* menu);  // "w"
