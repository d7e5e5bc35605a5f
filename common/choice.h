// Help files, choice files and settings lookups in memory files.
//
// A row beginning with '*' starts a section; its name is the whole row
// ("*TLAITE"), without a trailing ",A" option. A keyed row of a section is
// the first row that begins with the key (prefix match, file order); its
// value is the rest after the key's length, leading blanks skipped, a
// trailing newline and trailing blanks cut.
#pragma once

namespace kit {
struct MemFile;
struct Field;
struct Form;
}  // namespace kit

// Registers the file as the kit's help file. nullptr (after an error-window
// note for a missing file) when it cannot be had.
kit::MemFile* load_help_file(const char* name);

// Loads the whole file into a new memory file. nullptr (after an
// error-window note for a missing or empty file) when it cannot be had.
kit::MemFile* load_choice_file(const char* name);

// The value of `key` in `section` into `out` (size + 1 bytes), cut at size;
// `def` when the section or key is missing. Returns the length of the value
// found, 0 when missing (an empty value also gives 0, with `out` empty).
short GetPrivateMfpString(const char* section, const char* key, const char* def, char* out,
                          short size, kit::MemFile* mf);

// The value of `key` in `section` into `out` (size + 1 bytes): 0 found; 1
// not found, `out` then holds the key itself (empty for an empty key).
short chon_selitys(kit::MemFile* mf, const char* section, const char* key, char* out, short size);

// Validation handler of fields with a choice list: trailing blanks are cut
// from the text in place; an empty text is accepted. 1 when a row of the
// field's list section begins with the text, 0 (with an error-window note)
// when none does, -1 when the field has no list or its section is missing.
int VAL_clist(char* text, kit::Field* field, kit::Form* form);
