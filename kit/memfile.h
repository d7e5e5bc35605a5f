// Memory files: numbered rows of CP437 text of a fixed width, with sections.
// A section begins at a header row whose first byte is the keyword mark
// ('*'); its name is the whole header row, mark included, without a trailing
// ",X" option.  Selecting a section makes its rows (after the header, up to
// the next header) the view; row numbers of the calls below count in the view.
// Scan, create, read, get row and put row set the kit error number: 0 when
// they succeed, else the number their comment gives.
#pragma once

namespace kit {

struct MemFile;

// Counts the rows and the widest row a read would give (tabs expanded, cut at
// 255, stop at Ctrl-Z).  False (kit error 2) when the file cannot be read
// (file_fault() of kit/charset.h tells why), kit error 1 when its rows would
// take more than 32 MB.
bool mf_scan(const char* path, int* rows, int* widest);

// rows x width empty rows (width without the NUL).  nullptr and kit error 1
// when it cannot be had.
MemFile* mf_create(int rows, int width);
void mf_free(MemFile* mf);  // nullptr is fine
// Reads a text file (UTF-8, else CP437) from row 0 on: tabs to the tab width
// of the configuration, stop at Ctrl-Z, rows cut at 255 and at the width, rows
// past the capacity dropped.  The selection is cleared.  Returns the rows
// read, -1 (kit error 2) when the file cannot be read.
int mf_read(MemFile* mf, const char* path);
// Scan + create + read; nullptr when the file is missing or empty.
MemFile* mf_load(const char* path);

int mf_capacity(const MemFile* mf);  // rows the file was created with
int mf_width(const MemFile* mf);
int mf_used(const MemFile* mf);  // highest row put or read + 1
int mf_rows(const MemFile* mf);  // rows in the current view

// Row of the view into out (size bytes, NUL-terminated).  Returns its length,
// -1 and kit error 2 for a row outside the view.
int mf_get_row(MemFile* mf, int row, char* out, int size);
// Pointer to a row of the view (NUL-terminated, valid until the next put or
// read); nullptr and kit error 2 outside the view.
const char* mf_row(MemFile* mf, int row);
// Puts text (cut at the width) into a row of the view.  0 done, -1 and kit
// error 2 outside.  Putting headers changes the sections.
int mf_put_row(MemFile* mf, int row, const char* text);

// Selects the section named exactly name.  0 done, -1 when missing (the
// selection is left as it was).
int mf_select(MemFile* mf, const char* name);
void mf_clear_selection(MemFile* mf);
// Name of the selected section; nullptr when the whole file is in view.
const char* mf_current_section(const MemFile* mf);
// First row of the view that begins with prefix; -1 when none.
int mf_find(MemFile* mf, const char* prefix);
// Absolute row number of view row 0.
int mf_view_start(const MemFile* mf);

// The help file: F1 shows its sections.  help_register_file loads path into a
// new memory file sized by rows (the scan's row count) and makes it the help
// file; nullptr when it cannot be read.  The kit owns registered files and
// frees them at close.
MemFile* help_register_file(const char* path, int rows);
MemFile* help_file();
// Makes mf (may be nullptr) the help file; returns the previous one.
MemFile* help_set_file(MemFile* mf);

}  // namespace kit
