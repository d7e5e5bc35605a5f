// Inside of forms: shared by the model, the processor and the loader.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/form.h"
#include "kit/window.h"

namespace kit {

struct ChoiceRef {
    MemFile* mf = nullptr;
    std::string section;
    bool set = false;
};

struct Field {
    Form* form = nullptr;
    ItemKind kind = ItemKind::Text;
    int index = 0;
    std::string name;
    int row = 0, col = 0;
    std::string text;  // literal of a text item, label of a button

    // data items and columns
    void* data = nullptr;
    size_t offset = 0;
    Type type = Type::Text;
    size_t size = 0;
    int width = 0;
    std::string pic;
    unsigned options = 0;
    std::string help, status;
    ChoiceRef choice;
    int attr[3] = {-1, -1, -1};
    Hook bf = nullptr, ef = nullptr;
    Validator val = nullptr;
    Hook action = nullptr;  // buttons
    bool last_changed = false;

    // regions
    Field* region = nullptr;  // of a column
    std::vector<std::unique_ptr<Field>> columns;
    unsigned char* rdata = nullptr;
    int capacity = 0;
    size_t stride = 0;
    int shown = 1;
    int lines = 1;  // screen lines of one row
    int data_rows = 0;
    int cur_row = 0, cur_col = 0, top = 0;
    std::vector<unsigned short> cell_on, cell_off;
    std::map<int, ChoiceRef> cell_choice;
    std::vector<char> row_changed;
    Hook bs = nullptr, es = nullptr, br = nullptr, er = nullptr;

    // lists
    MemFile* list_mf = nullptr;
    std::string list_section;
    char* list_buf = nullptr;
    size_t list_buf_size = 0;
    int list_rows = 1;
    int list_cur = 0, list_top = 0;
};

struct Pending {
    bool set = false;
    int item = -1;
    bool cell = false;  // row and col given
    int row = 0, col = 0;
    int step = 0;  // +1 next, -1 previous (item is then ignored)
};

struct Form {
    std::string name;
    FormDesc info;
    std::string title, help, status;
    Window* win = nullptr;
    bool shown = false;
    std::vector<std::unique_ptr<Field>> items;
    Hook bf = nullptr, ef = nullptr;
    Validator val = nullptr;
    int start = 0;
    std::map<int, Hook> events;

    // processing
    int depth = 0;
    int cur = -1;
    int next_action = 0;
    int last_key = 0;
    bool changed = false;
    Pending pending;
    std::string edit, snap;  // the current cell's text and its text at entry
    int epos = 0;
    bool fresh = false;  // the first typed character replaces the text
    bool insert = false;
};

// Model helpers (form.cpp).
bool item_is_input(const Field* f);         // field or column (not display)
void* cell_ptr(const Field* fld, int row);  // value of a field / a column's cell
std::string format_value(const Field* fld, const void* p);
// The text a cell is edited in (numbers from the left).
std::string edit_text(const Field* fld, const void* p);
// Checks text by type and picture; stores when store and the check passes.
// 0 or the validation text number.
int parse_store(const Field* fld, void* p, const std::string& text, bool store);
std::string validation_message(int n, const Field* fld);
unsigned cell_options(const Field* fld, int row);  // column options with the cell's own
bool cell_enterable(const Field* region, int row, int col);
bool item_enterable(const Field* item);
const ChoiceRef* cell_choice_ref(const Field* fld, int row);
bool fixed_positions(const Field* fld);  // picture literals fixed in place
bool pos_is_input(const Field* fld, int pos);
int accept_char(const Field* fld, int pos, unsigned char c);
std::string trim_text(const Field* fld, const std::string& text);
void draw_item(Form* f, Field* item);
void draw_form(Form* f);
Field* current_cell(Form* f);  // the input cell with the cursor, or null
bool is_current_cell(const Field* fld, int row);
// Form-window row of a field, or of a column's cell of a data row shown.
int cell_window_row(const Field* fld, int data_row);
int item_attr(const Field* fld, int which);  // 0 normal, 1 active, 2 protected

}  // namespace kit
