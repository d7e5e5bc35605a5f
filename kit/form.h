// Forms on fixed data buffers: items, scrolling regions, event tables and the
// form processor. Forms are built with the calls below, in code or by the
// designer-library loader (form_load.h). The processor's order of handler
// calls is described in kit/README.md.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kit/layout.h"
#include "kit/names.h"
#include "kit/screen.h"

namespace kit {

struct MemFile;
struct Form;
struct Field;  // any item of a form: text, field, display, button, list, region, column

enum class ItemKind : unsigned char { Text, Field, Display, Button, List, Region, Column };

// Item options.
constexpr unsigned OPT_PROTECTED = 0x0001;  // entered, but refuses edits (validation text 15)
constexpr unsigned OPT_UPPER = 0x0002;      // typed letters forced to upper case
constexpr unsigned OPT_REQUIRED = 0x0004;   // must not be left empty (validation text 16)
constexpr unsigned OPT_DISPLAY = 0x0008;    // shown, never entered
constexpr unsigned OPT_BLANKZERO =
    0x0010;  // a number that is 0 shows blanks while the cursor is elsewhere
constexpr unsigned OPT_SKIP = 0x0400;  // the cursor passes over it

// Form options.
constexpr unsigned FORM_VERIFY_EXIT = 0x0001;  // F10 asks general text 7
constexpr unsigned FORM_VERIFY_QUIT = 0x0002;  // Esc asks general text 8

struct FormDesc {
    const char* name = "";
    int row = 0, col = 0, height = 3, width = 10;  // screen position and size, border included
    Border border = Border::None;
    int attr = -1;  // attribute number; -1 = the window role
    const char* title = nullptr;
    bool shadow = false;
    const char* help = nullptr;    // help key of the form
    const char* status = nullptr;  // status text while the form runs
    unsigned options = 0;
};

// A data item. For a field or display, data points at the value; for a
// region column, offset is the member's place in the row struct.
struct FieldDesc {
    const char* name = "";
    int row = 0, col = 0;  // inside the form's border (columns: the line of the row, and col)
    void* data = nullptr;
    size_t offset = 0;
    Type type = Type::Text;
    size_t size = 0;  // bytes of the member (text: with the NUL)
    int width = 0;    // 0: from the picture, else from type and size
    const char* pic = nullptr;
    unsigned options = 0;
    const char* help = nullptr;
    const char* status = nullptr;
    MemFile* clist = nullptr;  // choice list: memory file and section
    const char* clist_section = nullptr;
    int attr[3] = {-1, -1, -1};  // normal, active, protected; -1 = the roles
};

struct RegionDesc {
    const char* name = "";
    int row = 0, col = 0;
    void* data = nullptr;  // first row
    int capacity = 0;      // rows the data holds
    size_t stride = 0;     // bytes of one row struct (hidden data after the columns included)
    int shown = 1;         // rows on the screen
    int data_rows = -1;    // rows in use; -1 = capacity
    int lines = 1;         // screen lines of one row (a column's row picks its line)
    const char* help = nullptr;
    const char* status = nullptr;
};

enum class HookSlot : unsigned char { BF, EF, BS, ES, BR, ER };

// ---- Building

Form* form_new(const FormDesc& info);
void form_free(Form* f);  // hides it first; nullptr is fine
Field* form_add_text(Form* f, int row, int col, const char* text, int attr = -1);
Field* form_add_field(Form* f, const FieldDesc& info);
Field* form_add_display(Form* f, const FieldDesc& info);
// A button: its action runs on Enter, Space or its letter (the first
// non-blank character of the label) and sets the next action itself.
Field* form_add_button(Form* f, const char* name, int row, int col, const char* label, Hook action,
                       const char* help = nullptr);
// A list over a section of a memory file; Enter copies the row (cut at
// buf_size - 1) into buf and ends the form with AC_EXIT.
Field* form_add_list(Form* f, const char* name, int row, int col, int rows, int width, MemFile* mf,
                     const char* section, char* buf, size_t buf_size, const char* status = nullptr);
Field* form_add_region(Form* f, const RegionDesc& info);
Field* region_add_column(Field* region, const FieldDesc& info);  // info.offset in the row

void form_set_hook(Form* f, HookSlot slot, Hook h);  // BF or EF
void form_set_validator(Form* f, Validator v);
void item_set_hook(Field* item, HookSlot slot, Hook h);
void item_set_validator(Field* item, Validator v);
void form_set_start(Form* f, int item);  // item index the processor starts from by default

// ---- Showing and running

void form_show(Form* f);  // draws from the buffer and shows the window
void form_hide(Form* f);
void form_redraw(Form* f);  // re-reads every item from the buffer
bool form_is_shown(const Form* f);
// Run = show + process + hide. Process runs on a shown form. Both start from
// the given item (-1: the form's start item) and return AC_EXIT or AC_QUIT.
int form_run(Form* f, int start_item = -1);
int form_run_at(Form* f, const char* item_name);
int form_process(Form* f, int start_item = -1);
// The form being processed (the innermost one), nullptr when none.
Form* form_current();
const char* form_name(const Form* f);

// ---- State for handlers

void form_set_next_action(Form* f, int action);  // AC_EXIT, AC_QUIT, AC_SAMEITEM
int form_next_action(const Form* f);             // AC_CONTINUE while nothing is pending
bool form_is_quitting(const Form* f);            // ending with AC_QUIT
int form_last_key(const Form* f);                // key that caused the leave
bool form_changed(const Form* f);  // any visit that ended changed (or the current one)
void form_set_changed(Form* f, bool changed);

Form* item_form(const Field* item);
Field* form_item(Form* f, const char* name);  // items and region columns; kit error 2 when missing
Field* form_item_at(Form* f, int index);      // top-level items in tab order
int form_item_count(const Form* f);
int item_index(const Field* item);  // in the form (columns: in the region)
Field* form_current_item(Form* f);  // the item with the cursor (a region, not its column)
Field* form_current_cell(Form* f);  // the field or the region column with the cursor
const char* item_name(const Field* item);
ItemKind item_kind(const Field* item);
Field* item_region(const Field* column);  // the region of a column

// Changed since the cursor entered it (for a column: its current cell).
bool item_changed(const Field* item);
void item_mark_unchanged(Field* item);

// Values. Text is the shown text without trailing blanks (numbers without
// leading ones). Writing formats, stores into the buffer and redisplays; a
// write into the cell being edited also replaces what is typed there. For a
// column these use the region's current row. put_text returns 0 or the
// validation text number that refused the text.
int item_text(const Field* item, char* out, size_t size);
int item_put_text(Field* item, const char* text);
int64_t item_long(const Field* item);
void item_put_long(Field* item, int64_t value);
void item_redisplay(Field* item);  // re-reads the item (the current cell too) from the buffer
int form_text(Form* f, const char* name, char* out, size_t size);  // -1 when missing
int form_put_text(Form* f, const char* name, const char* text);    // -1 when missing
int64_t form_long(Form* f, const char* name);
int form_put_long(Form* f, const char* name, int64_t value);  // -1 when missing

// Options switched at run time (fields, columns as a default for all rows).
void item_set_option(Field* item, unsigned option, bool on);
unsigned item_options(const Field* item);

// Choice list of a field or column; a null section keeps the one it has.
void item_set_choice(Field* item, MemFile* mf, const char* section);
MemFile* item_choice(const Field* item, const char** section = nullptr);

// Moves: requested by handlers, done after the handler returns.
int form_goto(Form* f, const char* item_name);  // -1 when missing
void form_goto_item(Form* f, Field* item);
void form_goto_next(Form* f);
void form_goto_prev(Form* f);

// ---- Scrolling regions

void region_set_data(Field* region, void* data, int capacity);
void region_set_data_rows(Field* region, int rows);  // at most the capacity
int region_data_rows(const Field* region);
int region_capacity(const Field* region);
int region_column_count(const Field* region);
Field* region_column(Field* region, int col);
int region_current_row(const Field* region);
int region_current_col(const Field* region);
int region_first_shown(const Field* region);
int region_cell_number(const Field* region);  // (row - first shown) x columns + column
bool region_row_changed(const Field* region, int row);
void region_goto(Field* region, int row, int col);  // pending when the region has the cursor
void region_scroll_to(Field* region, int row);      // row on top
void* region_row_data(Field* region, int row);
int region_cell_text(const Field* region, int row, int col, char* out, size_t size);
int region_put_cell_text(Field* region, int row, int col, const char* text);
int64_t region_cell_long(const Field* region, int row, int col);
void region_put_cell_long(Field* region, int row, int col, int64_t value);
void region_cell_set_option(Field* region, int row, int col, unsigned option, bool on);
unsigned region_cell_options(const Field* region, int row, int col);
void region_cell_set_choice(Field* region, int row, int col, MemFile* mf, const char* section);

// ---- Event tables

// The form's table: F1 help, F10 accept, Esc quit by default; any key can be
// bound. Setting returns the handler the key had; default restores the kit's.
Hook form_event_set(Form* f, int key, Hook h);
Hook form_event_default(Form* f, int key);
Hook form_event_get(const Form* f, int key);
// The table of data fields, shared by all forms, used while an input cell
// has the cursor: F2 is the choice pop-up by default. nullptr unbinds.
Hook field_event_set(int key, Hook h);
Hook field_event_default(int key);
Hook field_event_get(int key);

// The kit's own handlers (the defaults of the tables).
int form_key_help(Form* f);    // F1
int form_key_accept(Form* f);  // F10 (asks text 7 with the verify-exit option)
int form_key_quit(Form* f);    // Esc (asks text 8 with the verify-quit option)
int form_key_choice(Form* f);  // F2: the choice pop-up of the current cell

}  // namespace kit
