// Forms: building, values in the data buffer, drawing, options and regions.
#include <algorithm>
#include <cstring>

#include "kit/charset.h"
#include "kit/config.h"
#include "kit/form_impl.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/picture.h"

namespace kit {

namespace {

// A null pointer becomes an empty string, so descriptor members may be left null and the rest of
// the code need not test the stored copies.
std::string str(const char* s)
{
    return s ? s : "";
}

// Width of an unpictured number field that gives no width, sized for the longest value: -32768
// takes 6 places, 65535 takes 5, 4294967295 takes 10. Long, Float and Double share the 11 places
// that -2147483648 needs.
const char* default_number_pic(Type t)
{
    switch (t) {
    case Type::Short: return "######";
    case Type::UShort: return "#####";
    case Type::ULong: return "##########";
    default: return "###########";
    }
}

// Scale factor for n decimals: 2 gives 100, and zero or a negative n gives 1.
int64_t pow10i(int n)
{
    int64_t v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

bool is_number_type(Type t)
{
    return t == Type::Short || t == Type::UShort || t == Type::Long || t == Type::ULong ||
           t == Type::Float || t == Type::Double;
}

// Reads the stored value through memcpy because a column's offset and stride need not leave it
// aligned. Float and Double are cut toward zero in the result, so 2.9 returns 2; dbl receives the
// uncut value and is left untouched for the other types.
int64_t read_number(const Field* fld, const void* p, double* dbl = nullptr)
{
    switch (fld->type) {
    case Type::Short: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case Type::UShort: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case Type::Long:
    case Type::DateNum:
    case Type::TimeNum: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case Type::ULong: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case Type::Float: {
        float v;
        std::memcpy(&v, p, 4);
        if (dbl)
            *dbl = v;
        return static_cast<int64_t>(v);
    }
    case Type::Double: {
        double v;
        std::memcpy(&v, p, 8);
        if (dbl)
            *dbl = v;
        return static_cast<int64_t>(v);
    }
    case Type::Char:
    case Type::YesNo: return static_cast<unsigned char>(*static_cast<const char*>(p));
    case Type::Text: return std::atoll(static_cast<const char*>(p));
    }
    return 0;
}

// Range of the type; false when v does not fit.
bool write_number(const Field* fld, void* p, int64_t v)
{
    switch (fld->type) {
    case Type::Short: {
        if (v < INT16_MIN || v > INT16_MAX)
            return false;
        int16_t x = static_cast<int16_t>(v);
        std::memcpy(p, &x, 2);
        return true;
    }
    case Type::UShort: {
        if (v < 0 || v > UINT16_MAX)
            return false;
        uint16_t x = static_cast<uint16_t>(v);
        std::memcpy(p, &x, 2);
        return true;
    }
    case Type::Long:
    case Type::DateNum:
    case Type::TimeNum: {
        if (v < INT32_MIN || v > INT32_MAX)
            return false;
        int32_t x = static_cast<int32_t>(v);
        std::memcpy(p, &x, 4);
        return true;
    }
    case Type::ULong: {
        if (v < 0 || v > static_cast<int64_t>(UINT32_MAX))
            return false;
        uint32_t x = static_cast<uint32_t>(v);
        std::memcpy(p, &x, 4);
        return true;
    }
    // Text, Char, YesNo, Float and Double are not written here. parse_store and put_cell_long
    // store those themselves before they would reach this function.
    default: return false;
    }
}

// The value of a number item in units of the picture's last digit.
int64_t shown_number(const Field* fld, const void* p, const char* pic)
{
    // Integer types already count in last digits, so they pass through unscaled.
    if (fld->type != Type::Float && fld->type != Type::Double)
        return read_number(fld, p);
    double d = 0;
    read_number(fld, p, &d);
    double scaled = d * static_cast<double>(pow10i(number_picture_decimals(pic)));
    // Rounds halves away from zero before the cast cuts the fraction. With one decimal, 1.25
    // scales to 12.5 and gives 13, while -1.25 gives -13.
    return static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// Zero is judged as displayed, not as stored: 0.004 under a picture with two decimals scales to
// 0.4, rounds to 0 and counts as zero. A null pointer and the date and time types give false.
bool shows_zero(const Field* fld, const void* p)
{
    return p && is_number_type(fld->type) && shown_number(fld, p, fld->pic.c_str()) == 0;
}

std::string blanks(int n)
{
    // A negative count must be caught before the cast, which would turn it into a huge size.
    return std::string(static_cast<size_t>(n > 0 ? n : 0), ' ');
}

// Picture literals are skipped, so a date that holds nothing but its separators still counts as
// blank. Characters beyond the field's width are ignored too, because pos_is_input refuses those
// positions.
bool all_input_blank(const Field* fld, const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (pos_is_input(fld, static_cast<int>(i)) && text[i] != ' ' && text[i] != 0)
            return false;
    return true;
}

// Shared by fields, displays and columns. Strings are copied into the item, but data and the
// choice MemFile stay the caller's pointers and must remain valid while the item uses them.
void init_data_field(Field* it, const FieldDesc& s)
{
    it->name = str(s.name);
    it->row = s.row;
    it->col = s.col;
    it->data = s.data;
    it->offset = s.offset;
    it->type = s.type;
    it->size = s.size;
    it->pic = str(s.pic);
    it->options = s.options;
    it->help = str(s.help);
    it->status = str(s.status);
    // Either a MemFile or a section name alone is enough to mark the choice as set;
    // cell_choice_ref looks at that mark, not at the pointer.
    if (s.clist || s.clist_section) {
        it->choice.mf = s.clist;
        it->choice.section = str(s.clist_section);
        it->choice.set = true;
    }
    for (int i = 0; i < 3; ++i)
        it->attr[i] = s.attr[i];
    int w = s.width;
    // An explicit width wins, then the picture's length, then a default by type. A Text of size 20
    // without a picture becomes 19 wide, leaving one byte for the terminator. National date and
    // time pictures are measured now, so a later change of them does not alter the width.
    if (w <= 0) {
        if (!it->pic.empty())
            w = static_cast<int>(it->pic.size());
        else if (it->type == Type::Text)
            w = s.size > 1 ? static_cast<int>(s.size - 1) : 1;
        else if (it->type == Type::Char || it->type == Type::YesNo)
            w = 1;
        else if (it->type == Type::DateNum)
            w = static_cast<int>(std::strlen(national().date_picture));
        else if (it->type == Type::TimeNum)
            w = static_cast<int>(std::strlen(national().time_picture));
        else
            w = static_cast<int>(std::strlen(default_number_pic(it->type)));
    }
    it->width = w;
}

std::unique_ptr<Field> new_item(ItemKind kind, const char* name, int row, int col)
{
    auto it = std::make_unique<Field>();
    it->kind = kind;
    it->name = str(name);
    it->row = row;
    it->col = col;
    return it;
}

// Takes ownership and hands back a plain pointer. That pointer stays valid as more items are
// added, since the vector moves the unique_ptrs and not the fields. With no form the item is
// destroyed and null returned.
Field* add_item(Form* f, std::unique_ptr<Field> it)
{
    if (!f)
        return nullptr;
    it->form = f;
    // The index is the item's position in items; the form's cur and pending.item are compared with
    // it.
    it->index = static_cast<int>(f->items.size());
    f->items.push_back(std::move(it));
    return f->items.back().get();
}

// The option arrays are addressed as row * columns + column, so a new column count or capacity
// shifts the slots and the old contents can't be kept. Options for single cells must therefore be
// set after the last column is added and after region_set_data.
void resize_region(Field* r)
{
    size_t cells = static_cast<size_t>(r->capacity) * r->columns.size();
    r->cell_on.assign(cells, 0);
    r->cell_off.assign(cells, 0);
    r->row_changed.assign(static_cast<size_t>(r->capacity), 0);
}

}  // namespace

// ---------------------------------------------------------------- building

Form* form_new(const FormDesc& info)
{
    auto* f = new Form;
    f->info = info;
    f->name = str(info.name);
    f->title = str(info.title);
    f->help = str(info.help);
    f->status = str(info.status);
    // The copied descriptor still points at the caller's strings. It is redirected to the form's
    // own copies so the caller may release its text once this returns.
    f->info.name = f->name.c_str();
    // A missing title stays null instead of becoming empty, so form_show passes the window the
    // same distinction the caller made.
    f->info.title = info.title ? f->title.c_str() : nullptr;
    f->info.help = f->help.c_str();
    f->info.status = f->status.c_str();
    return f;
}

// The window is released first, while the form that holds its handle still exists. Field pointers
// obtained from this form are dangling afterwards.
void form_free(Form* f)
{
    if (!f)
        return;
    if (f->win)
        window_free(f->win);
    delete f;
}

Field* form_add_text(Form* f, int row, int col, const char* text, int attr)
{
    auto it = new_item(ItemKind::Text, nullptr, row, col);
    it->text = str(text);
    it->width = static_cast<int>(it->text.size());
    it->attr[0] = attr;
    return add_item(f, std::move(it));
}

Field* form_add_field(Form* f, const FieldDesc& info)
{
    auto it = std::make_unique<Field>();
    // OPT_DISPLAY decides the kind once, at creation. Setting that option later through
    // item_set_option blocks entry but leaves the kind as Field.
    it->kind = (info.options & OPT_DISPLAY) ? ItemKind::Display : ItemKind::Field;
    init_data_field(it.get(), info);
    return add_item(f, std::move(it));
}

Field* form_add_display(Form* f, const FieldDesc& info)
{
    // Works on a copy, so the caller's descriptor can be reused for an ordinary field.
    FieldDesc s = info;
    s.options |= OPT_DISPLAY;
    return form_add_field(f, s);
}

Field* form_add_button(Form* f, const char* name, int row, int col, const char* label, Hook action,
                       const char* help)
{
    auto it = new_item(ItemKind::Button, name, row, col);
    it->text = str(label);
    it->width = static_cast<int>(it->text.size());
    it->action = action;
    it->help = str(help);
    return add_item(f, std::move(it));
}

// Rows and width are raised to at least 1, which the scrolling arithmetic in draw_item relies on.
// The MemFile and the result buffer are kept as pointers and read again later, so both must stay
// valid as long as the list is used.
Field* form_add_list(Form* f, const char* name, int row, int col, int rows, int width, MemFile* mf,
                     const char* section, char* buf, size_t buf_size, const char* status)
{
    auto it = new_item(ItemKind::List, name, row, col);
    it->list_rows = rows > 0 ? rows : 1;
    it->width = width > 0 ? width : 1;
    it->list_mf = mf;
    it->list_section = str(section);
    it->list_buf = buf;
    it->list_buf_size = buf_size;
    it->status = str(status);
    return add_item(f, std::move(it));
}

Field* form_add_region(Form* f, const RegionDesc& s)
{
    auto it = new_item(ItemKind::Region, s.name, s.row, s.col);
    it->rdata = static_cast<unsigned char*>(s.data);
    it->capacity = s.capacity > 0 ? s.capacity : 0;
    it->stride = s.stride;
    it->shown = s.shown > 0 ? s.shown : 1;
    it->lines = s.lines > 0 ? s.lines : 1;
    // A negative count, or one above the capacity, means every row holds data: -1 with a capacity
    // of 50 gives 50. Zero is kept and gives a region that starts empty.
    it->data_rows = s.data_rows < 0 || s.data_rows > it->capacity ? it->capacity : s.data_rows;
    it->help = str(s.help);
    it->status = str(s.status);
    resize_region(it.get());
    return add_item(f, std::move(it));
}

// Columns belong to the region and not to the form's items, so their index counts within the
// region. Each addition clears the options set for single cells, through resize_region.
Field* region_add_column(Field* region, const FieldDesc& info)
{
    if (!region || region->kind != ItemKind::Region)
        return nullptr;
    auto it = std::make_unique<Field>();
    it->kind = ItemKind::Column;
    init_data_field(it.get(), info);
    // The row is a line inside one record, so it is held between 0 and lines - 1 to keep the
    // column from being drawn into the next record.
    it->row = std::clamp(info.row, 0, region->lines - 1);
    it->form = region->form;
    it->region = region;
    it->index = static_cast<int>(region->columns.size());
    region->columns.push_back(std::move(it));
    resize_region(region);
    return region->columns.back().get();
}

// A form takes the BF and EF slots; the other slots are ignored without an error.
void form_set_hook(Form* f, HookSlot slot, Hook h)
{
    if (!f)
        return;
    if (slot == HookSlot::BF)
        f->bf = h;
    else if (slot == HookSlot::EF)
        f->ef = h;
}
void form_set_validator(Form* f, Validator v)
{
    if (f)
        f->val = v;
}
void item_set_hook(Field* it, HookSlot slot, Hook h)
{
    if (!it)
        return;
    switch (slot) {
    case HookSlot::BF: it->bf = h; break;
    case HookSlot::EF: it->ef = h; break;
    case HookSlot::BS: it->bs = h; break;
    case HookSlot::ES: it->es = h; break;
    case HookSlot::BR: it->br = h; break;
    case HookSlot::ER: it->er = h; break;
    }
}
void item_set_validator(Field* it, Validator v)
{
    if (it)
        it->val = v;
}
void form_set_start(Form* f, int item)
{
    if (f)
        f->start = item;
}

// ---------------------------------------------------------------- values

bool item_is_input(const Field* f)
{
    return f && (f->kind == ItemKind::Field || f->kind == ItemKind::Column);
}

// Finds the bytes of a value. A column's cell lies at row * stride + offset from the region's
// data: row 3, stride 32 and offset 8 give byte 104. Other items ignore the row. The limit is the
// capacity, not data_rows, so spare rows can be filled before they are shown. Callers must expect
// null.
void* cell_ptr(const Field* fld, int row)
{
    if (fld->kind == ItemKind::Column) {
        const Field* r = fld->region;
        if (!r->rdata || row < 0 || row >= r->capacity)
            return nullptr;
        return r->rdata + static_cast<size_t>(row) * r->stride + fld->offset;
    }
    return fld->data;
}

// Tells whether each picture character stands for one screen position. A number's picture
// describes formatting instead, so number fields stay freely editable along their whole width.
bool fixed_positions(const Field* fld)
{
    if (fld->type == Type::DateNum || fld->type == Type::TimeNum)
        return true;
    return (fld->type == Type::Text || fld->type == Type::Char) && !fld->pic.empty();
}

// The national picture is looked up on each call, so a field without its own picture follows the
// current national settings.
static const char* date_pic_of(const Field* fld)
{
    return fld->pic.empty() ? national().date_picture : fld->pic.c_str();
}
static const char* time_pic_of(const Field* fld)
{
    return fld->pic.empty() ? national().time_picture : fld->pic.c_str();
}
// A Text field with a date picture is checked and edited like a date, though its value is stored
// as characters.
static bool text_is_date(const Field* fld)
{
    return fld->type == Type::DateNum ||
           (fld->type == Type::Text && picture_is_date(fld->pic.c_str()));
}
static bool text_is_time(const Field* fld)
{
    return fld->type == Type::TimeNum ||
           (fld->type == Type::Text && picture_is_time(fld->pic.c_str()));
}

// Tells typed positions from literals. In DD.MM.YYYY positions 2 and 5 are literals and the other
// eight take input. Without fixed positions, everything within the width is input.
bool pos_is_input(const Field* fld, int pos)
{
    if (pos < 0 || pos >= fld->width)
        return false;
    if (!fixed_positions(fld))
        return true;
    const char* pic = text_is_date(fld)   ? date_pic_of(fld)
                      : text_is_time(fld) ? time_pic_of(fld)
                                          : fld->pic.c_str();
    // The width may exceed the picture. This test keeps the index inside the string and also keeps
    // strchr from being asked for the terminator, which it would find.
    if (static_cast<size_t>(pos) >= std::strlen(pic))
        return false;
    if (text_is_date(fld) || text_is_time(fld))
        return std::strchr("DMYHS", pic[pos]) != nullptr;
    return text_pic_is_input(pic, pos);
}

// Returns the character to put in the field, which may differ from the one typed, or -1 to refuse
// it.
int accept_char(const Field* fld, int pos, unsigned char c)
{
    if (c < 0x20 || c == 0x7F)
        return -1;
    if (text_is_date(fld) || text_is_time(fld))
        return pos_is_input(fld, pos) && (cp_is_digit(c) || c == ' ') ? c : -1;
    // Characters are judged one by one here, so a sign or separator passes at any place. Whether
    // the whole makes a number is decided by parse_number when parse_store runs.
    if (is_number_type(fld->type)) {
        if (cp_is_digit(c) || c == '-' || c == '+' || c == ' ')
            return c;
        if (c == static_cast<unsigned char>(national().decimal_char) || c == '.' || c == ',')
            return c;
        return -1;
    }
    if (fld->type == Type::YesNo) {
        // Either case is taken, but the national letter itself is returned. parse_store compares
        // exactly and depends on that spelling.
        if (cp_equal_nocase(c, static_cast<unsigned char>(national().yes_letter)))
            return national().yes_letter;
        if (cp_equal_nocase(c, static_cast<unsigned char>(national().no_letter)))
            return national().no_letter;
        return c == ' ' ? ' ' : -1;
    }
    // Upper-casing comes after the picture has had its say, so the picture judges the character as
    // typed. A refusal of -1 must not reach cp_upper.
    int r = fld->pic.empty() ? c : text_pic_accept(fld->pic.c_str(), pos, c);
    if (r >= 0 && (fld->options & OPT_UPPER))
        r = cp_upper(static_cast<unsigned char>(r));
    return r;
}

// Produces exactly width characters, so drawing a value also wipes what stood there before. A null
// pointer gives blanks, and a value that cannot be formatted gives a row of asterisks.
std::string format_value(const Field* fld, const void* p)
{
    const int w = fld->width;
    if (!p)
        return blanks(w);
    std::string out;
    char buf[128];
    switch (fld->type) {
    case Type::Text: {
        const char* s = static_cast<const char*>(p);
        // The scan stops at size - 1, so a buffer filled to the end without a terminator is not
        // read past its size.
        size_t max = fld->size > 0 ? fld->size - 1 : 0;
        size_t n = 0;
        while (n < max && s[n])
            ++n;
        out.assign(s, n);
        if (out.size() > static_cast<size_t>(w))
            out.resize(static_cast<size_t>(w));
        // Picture literals show where the text does not reach.
        const char* pic = text_is_date(fld)   ? date_pic_of(fld)
                          : text_is_time(fld) ? time_pic_of(fld)
                                              : fld->pic.c_str();
        // With the date picture DD.MM.YYYY and a stored "12", the loop adds a point at positions 2
        // and 5 and blanks elsewhere, so the separators are visible before the user types.
        for (int i = static_cast<int>(out.size()); i < w; ++i) {
            bool literal = fixed_positions(fld) && static_cast<size_t>(i) < std::strlen(pic) &&
                           !pos_is_input(fld, i);
            out += literal ? pic[i] : ' ';
        }
        return out;
    }
    case Type::Char:
    case Type::YesNo: {
        char c = *static_cast<const char*>(p);
        out = blanks(w);
        // A zero byte shows as a blank; parse_store does the reverse and stores a blank as zero.
        if (w > 0 && c)
            out[0] = c;
        return out;
    }
    case Type::DateNum: {
        int32_t v = static_cast<int32_t>(read_number(fld, p));
        if (!format_date(buf, sizeof buf, v, date_pic_of(fld)))
            return std::string(static_cast<size_t>(w), '*');
        out = buf;
        break;
    }
    case Type::TimeNum: {
        int32_t v = static_cast<int32_t>(read_number(fld, p));
        if (!format_time(buf, sizeof buf, v, time_pic_of(fld)))
            return std::string(static_cast<size_t>(w), '*');
        out = buf;
        break;
    }
    default: {
        const char* pic = fld->pic.empty() ? nullptr : fld->pic.c_str();
        std::string defpic;
        if (!pic) {
            // Without a picture, one is made from as many # signs as the field is wide, and
            // parse_store builds the same one. Both sides must agree or a shown number might not
            // be accepted back.
            defpic.assign(static_cast<size_t>(w), '#');
            pic = defpic.c_str();
        }
        if (!format_number(buf, sizeof buf, shown_number(fld, p, pic), pic))
            return std::string(static_cast<size_t>(w), '*');
        out = buf;
        break;
    }
    }
    // Shorter results are padded on the left, which right-aligns numbers, dates and times. Longer
    // ones lose their right end.
    if (out.size() < static_cast<size_t>(w))
        out = blanks(w - static_cast<int>(out.size())) + out;
    if (out.size() > static_cast<size_t>(w))
        out.resize(static_cast<size_t>(w));
    return out;
}

// Text for the edit buffer. Numbers are moved to the left edge so typing starts there: "    42" in
// a field of width 6 becomes "42    ". Other types keep their positions because picture literals
// must stay in place.
std::string edit_text(const Field* fld, const void* p)
{
    std::string t = format_value(fld, p);
    if (is_number_type(fld->type)) {
        t = trim_text(fld, t);
        t.resize(static_cast<size_t>(fld->width), ' ');
    }
    return t;
}

std::string trim_text(const Field* fld, const std::string& text)
{
    size_t e = text.size();
    while (e > 0 && (text[e - 1] == ' ' || text[e - 1] == 0))
        --e;
    size_t b = 0;
    // Leading blanks are padding in numbers, dates and times but may be meant in text, so Text and
    // Char keep them.
    if (is_number_type(fld->type) || fld->type == Type::DateNum || fld->type == Type::TimeNum)
        while (b < e && text[b] == ' ')
            ++b;
    return text.substr(b, e - b);
}

// Checks the text and, when store is set and p is not null, writes the value. Returns 0 or a
// message number for validation_message: 16 for a required blank, 1 for yes/no, 2 for a date, 3
// for a time, 13 for a number outside the type's range, or whatever parse_number reports. On an
// error the data is left as it was.
int parse_store(const Field* fld, void* p, const std::string& text, bool store)
{
    const bool blank = all_input_blank(fld, text);
    if (blank && (fld->options & OPT_REQUIRED))
        return 16;
    switch (fld->type) {
    case Type::Text: {
        if (!blank && text_is_date(fld)) {
            int32_t v;
            if (!date_text_empty(text.c_str(), date_pic_of(fld)) &&
                !parse_date(text.c_str(), date_pic_of(fld), &v))
                return 2;
        } else if (!blank && text_is_time(fld)) {
            int32_t v;
            if (!parse_time(text.c_str(), time_pic_of(fld), &v))
                return 3;
        }
        if (!store || !p)
            return 0;
        // Blank text is stored as an empty string, otherwise the literals of an unfilled picture
        // would be saved as if they were a value.
        std::string s = blank ? std::string() : text;
        while (!s.empty() && (s.back() == ' ' || s.back() == 0))
            s.pop_back();
        size_t max = fld->size > 0 ? fld->size - 1 : 0;
        if (s.size() > max)
            s.resize(max);
        // Clearing the whole buffer first removes the tail of a longer old value and supplies the
        // terminator, since at most size - 1 bytes are copied.
        std::memset(p, 0, fld->size);
        std::memcpy(p, s.data(), s.size());
        return 0;
    }
    case Type::Char:
    case Type::YesNo: {
        char c = text.empty() ? ' ' : text[0];
        if (fld->type == Type::YesNo && c != ' ' && c != national().yes_letter &&
            c != national().no_letter)
            return 1;
        if (store && p)
            *static_cast<char*>(p) = c == ' ' ? 0 : c;
        return 0;
    }
    case Type::DateNum: {
        // A blank or empty date skips parsing and is stored as 0.
        int32_t v = 0;
        if (!blank && !date_text_empty(text.c_str(), date_pic_of(fld)) &&
            !parse_date(text.c_str(), date_pic_of(fld), &v))
            return 2;
        if (store && p)
            write_number(fld, p, v);
        return 0;
    }
    case Type::TimeNum: {
        int32_t v = 0;
        if (!blank && !parse_time(text.c_str(), time_pic_of(fld), &v))
            return 3;
        if (store && p)
            write_number(fld, p, v);
        return 0;
    }
    default: break;
    }
    std::string defpic;
    const char* pic = fld->pic.c_str();
    if (fld->pic.empty()) {
        defpic.assign(static_cast<size_t>(fld->width), '#');
        pic = defpic.c_str();
    }
    // parse_number counts in the picture's last digit, the same unit shown_number uses. With two
    // decimals 12.34 arrives as 1234, and the division below turns it back into 12.34 for Float
    // and Double.
    int64_t v = 0;
    int err = parse_number(text.c_str(), pic, &v);
    if (err)
        return err;
    if (fld->type == Type::Float || fld->type == Type::Double) {
        double d =
            static_cast<double>(v) / static_cast<double>(pow10i(number_picture_decimals(pic)));
        if (store && p) {
            if (fld->type == Type::Float) {
                float x = static_cast<float>(d);
                std::memcpy(p, &x, 4);
            } else {
                std::memcpy(p, &d, 8);
            }
        }
        return 0;
    }
    // A trial write into scratch space tests the range, so a check with store off still catches
    // it: 70000 in a UShort gives 13. Eight bytes are ample for the integer types, which need at
    // most four.
    char tmp[8];
    if (!write_number(fld, tmp, v))
        return 13;
    if (store && p)
        write_number(fld, p, v);
    return 0;
}

// Completes the standard text with what the user should type: the two letters or the expected
// picture. The field is read for messages 2 and 3 alone.
std::string validation_message(int n, const Field* fld)
{
    std::string m = validation_text(n);
    if (n == 1) {
        m += national().yes_letter;
        m += '/';
        m += national().no_letter;
    } else if (n == 2) {
        m += date_pic_of(fld);
    } else if (n == 3) {
        m += time_pic_of(fld);
    }
    return m;
}

// ---------------------------------------------------------------- options

unsigned cell_options(const Field* fld, int row)
{
    unsigned o = fld->options;
    if (fld->kind == ItemKind::Column) {
        const Field* r = fld->region;
        size_t i = static_cast<size_t>(row) * r->columns.size() + static_cast<size_t>(fld->index);
        if (row >= 0 && i < r->cell_on.size())
            o = (o | r->cell_on[i]) & ~static_cast<unsigned>(r->cell_off[i]);
    }
    return o;
}

// Rows from data_rows up to the capacity exist in memory but can't be entered. OPT_PROTECTED does
// not block entry here; it affects the colour in draw_cell.
bool cell_enterable(const Field* r, int row, int col)
{
    if (row < 0 || row >= r->data_rows || col < 0 || col >= static_cast<int>(r->columns.size()))
        return false;
    return !(cell_options(r->columns[static_cast<size_t>(col)].get(), row) &
             (OPT_SKIP | OPT_DISPLAY));
}

bool item_enterable(const Field* it)
{
    switch (it->kind) {
    case ItemKind::Field: return !(it->options & (OPT_SKIP | OPT_DISPLAY));
    case ItemKind::Button: return !(it->options & OPT_SKIP);
    case ItemKind::List: return !(it->options & OPT_SKIP);
    case ItemKind::Region:
        if (it->options & OPT_SKIP)
            return false;
        // A region can be entered when at least one of its cells can, so an empty region or one
        // with nothing but skipped cells is passed over.
        for (int r = 0; r < it->data_rows; ++r)
            for (int c = 0; c < static_cast<int>(it->columns.size()); ++c)
                if (cell_enterable(it, r, c))
                    return true;
        return false;
    default: return false;
    }
}

// A choice set for the cell hides the column's choice completely, even if its MemFile is null. The
// key must be formed as in region_cell_set_choice. The result points into the field or the map and
// is not the caller's to free.
const ChoiceRef* cell_choice_ref(const Field* fld, int row)
{
    if (fld->kind == ItemKind::Column) {
        const Field* r = fld->region;
        auto it = r->cell_choice.find(row * static_cast<int>(r->columns.size()) + fld->index);
        if (it != r->cell_choice.end())
            return &it->second;
    }
    return fld->choice.set ? &fld->choice : nullptr;
}

void item_set_option(Field* it, unsigned option, bool on)
{
    if (!it)
        return;
    if (on)
        it->options |= option;
    else
        it->options &= ~option;
    // A column appears in many rows, so the whole region is redrawn. Before the form is shown
    // nothing is drawn, because form_show paints everything anyway.
    if (it->form && it->form->shown)
        draw_item(it->form, it->kind == ItemKind::Column ? it->region : it);
}

unsigned item_options(const Field* it)
{
    return it ? it->options : 0;
}

void item_set_choice(Field* it, MemFile* mf, const char* section)
{
    if (!it)
        return;
    it->choice.mf = mf;
    // A null section keeps the earlier one, so the MemFile can be exchanged alone.
    if (section)
        it->choice.section = section;
    it->choice.set = true;
}

MemFile* item_choice(const Field* it, const char** section)
{
    if (!it)
        return nullptr;
    const ChoiceRef* c =
        it->kind == ItemKind::Column ? cell_choice_ref(it, it->region->cur_row) : &it->choice;
    if (section)
        *section = c ? c->section.c_str() : nullptr;
    return c ? c->mf : nullptr;
}

// ---------------------------------------------------------------- drawing

int item_attr(const Field* fld, int which)
{
    if (fld->attr[which] >= 0)
        return fld->attr[which];
    if (which == 0 && fld->attr[0] < 0 && fld->kind == ItemKind::Text)
        return -1;
    static const int roles[3] = {ROLE_FIELD, ROLE_FIELD_ACTIVE, ROLE_FIELD_PROTECTED};
    return role_attr(roles[which]);
}

bool is_current_cell(const Field* fld, int row)
{
    Form* f = fld->form;
    // With depth at 0 no cell counts as current, so values are then drawn and read from the data
    // and not from the edit buffer.
    if (!f || f->depth == 0 || f->cur < 0)
        return false;
    const Field* cur = f->items[static_cast<size_t>(f->cur)].get();
    if (fld->kind == ItemKind::Column)
        return cur == fld->region && fld->region->cur_row == row &&
               fld->region->cur_col == fld->index;
    return cur == fld;
}

// Gives the field or column the cursor is on, or null for buttons, lists, texts and displays,
// which have no text being edited. Unlike is_current_cell it does not look at depth.
Field* current_cell(Form* f)
{
    if (!f || f->cur < 0)
        return nullptr;
    Field* it = f->items[static_cast<size_t>(f->cur)].get();
    if (it->kind == ItemKind::Field)
        return it;
    if (it->kind == ItemKind::Region && it->cur_col < static_cast<int>(it->columns.size()))
        return it->columns[static_cast<size_t>(it->cur_col)].get();
    return nullptr;
}

int cell_window_row(const Field* fld, int data_row)
{
    if (fld->kind != ItemKind::Column)
        return fld->row;
    const Field* r = fld->region;
    return r->row + (data_row - r->top) * r->lines + fld->row;
}

namespace {

void draw_cell(Form* f, Field* fld, int data_row)
{
    int col = fld->kind == ItemKind::Column ? fld->region->col + fld->col : fld->col;
    bool current = is_current_cell(fld, data_row);
    unsigned o = cell_options(fld, data_row);
    const void* p = cell_ptr(fld, data_row);
    std::string text;
    // The current cell shows the edit buffer because typed text may not be in the data yet. It
    // comes before the OPT_BLANKZERO test, so a zero stays visible while being edited.
    if (current)
        text = f->edit;
    else if ((o & OPT_BLANKZERO) && shows_zero(fld, p))
        text = blanks(fld->width);
    else
        text = format_value(fld, p);
    int attr = current ? item_attr(fld, 1)
               : (o & (OPT_PROTECTED | OPT_DISPLAY)) || fld->kind == ItemKind::Display
                   ? item_attr(fld, 2)
                   : item_attr(fld, 0);
    window_print_at(f->win, cell_window_row(fld, data_row), col, text.c_str(), attr,
                    static_cast<int>(text.size()));
}

}  // namespace

void draw_item(Form* f, Field* it)
{
    if (!f || !f->win)
        return;
    switch (it->kind) {
    case ItemKind::Text:
        window_print_at(f->win, it->row, it->col, it->text.c_str(), it->attr[0]);
        break;
    case ItemKind::Field:
    case ItemKind::Display: draw_cell(f, it, 0); break;
    case ItemKind::Button: {
        bool current = is_current_cell(it, 0);
        window_print_at(f->win, it->row, it->col, it->text.c_str(),
                        current ? role_attr(ROLE_HIGHLIGHT) : role_attr(ROLE_BUTTON));
        break;
    }
    case ItemKind::List: {
        MemFile* mf = it->list_mf;
        // Drawing selects the list's own section in a MemFile that others may be using, so the
        // present selection is remembered. It is copied because the selection changes before the
        // name is needed again.
        std::string saved = mf && mf_current_section(mf) ? mf_current_section(mf) : "";
        bool ok = mf && (it->list_section.empty() || mf_select(mf, it->list_section.c_str()) == 0);
        int n = ok ? mf_rows(mf) : 0;
        // Rows may have disappeared since the last drawing, so the cursor is pulled back to the
        // last row, or to 0 when the section is empty or can't be selected.
        if (it->list_cur >= n)
            it->list_cur = n > 0 ? n - 1 : 0;
        if (it->list_cur < it->list_top)
            it->list_top = it->list_cur;
        // Scrolls just far enough to show the cursor: with 5 rows, top 0 and cursor 7, top becomes
        // 3 and rows 3 to 7 are visible.
        if (it->list_cur >= it->list_top + it->list_rows)
            it->list_top = it->list_cur - it->list_rows + 1;
        for (int r = 0; r < it->list_rows; ++r) {
            int row = it->list_top + r;
            std::string text;
            if (row < n) {
                const char* s = mf_row(mf, row);
                text = s ? s : "";
            }
            // Padding to the full width erases longer text left from an earlier row, and lines
            // past the last row come out blank.
            text.resize(static_cast<size_t>(it->width), ' ');
            int attr = row == it->list_cur && row < n ? role_attr(ROLE_HIGHLIGHT) : -1;
            window_print_at(f->win, it->row + r, it->col, text.c_str(), attr, it->width);
        }
        // The selection was touched only if the list names a section. A MemFile that had none
        // selected is returned to that state.
        if (mf && !it->list_section.empty()) {
            if (!saved.empty())
                mf_select(mf, saved.c_str());
            else
                mf_clear_selection(mf);
        }
        break;
    }
    case ItemKind::Region: {
        for (int r = 0; r < it->shown; ++r) {
            int row = it->top + r;
            for (auto& c : it->columns) {
                if (row < it->data_rows)
                    draw_cell(f, c.get(), row);
                else
                    window_fill(f->win, cell_window_row(c.get(), row), it->col + c->col, c->width,
                                ' ');
            }
        }
        break;
    }
    case ItemKind::Column: draw_item(f, it->region); break;
    }
}

void draw_form(Form* f)
{
    if (!f || !f->win)
        return;
    window_clear(f->win);
    for (auto& it : f->items)
        draw_item(f, it.get());
}

// The window is made on the first call and reused later, since form_hide keeps it. If it can't be
// made, shown stays false and the setters go on skipping their redraws.
void form_show(Form* f)
{
    if (!f)
        return;
    if (!f->win) {
        WindowDesc ws;
        ws.row = f->info.row;
        ws.col = f->info.col;
        ws.height = f->info.height;
        ws.width = f->info.width;
        ws.attr = f->info.attr;
        ws.border = f->info.border;
        ws.title = f->info.title;
        ws.shadow = f->info.shadow;
        f->win = window_new(ws);
        if (!f->win)
            return;
    }
    // Painted before the window is shown, so its contents are already complete when it appears.
    draw_form(f);
    window_show(f->win);
    f->shown = true;
}

void form_hide(Form* f)
{
    if (!f || !f->win)
        return;
    window_hide(f->win);
    f->shown = false;
}

void form_redraw(Form* f)
{
    if (!f)
        return;
    if (Field* c = current_cell(f)) {
        int row = c->kind == ItemKind::Column ? c->region->cur_row : 0;
        // The edit buffer is reloaded from the data, so text typed but not yet stored is dropped.
        // Without this, a change made directly in the data would stay hidden in the current cell.
        f->edit = edit_text(c, cell_ptr(c, row));
    }
    if (f->win)
        draw_form(f);
}

bool form_is_shown(const Form* f)
{
    return f && f->shown;
}
const char* form_name(const Form* f)
{
    return f ? f->name.c_str() : "";
}

// ---------------------------------------------------------------- lookups

Form* item_form(const Field* it)
{
    return it ? it->form : nullptr;
}

// Returns the first match in form order, testing each item before its columns. Names should be
// unique, as a later duplicate can't be reached by name. A miss sets KE_NOT_FOUND.
Field* form_item(Form* f, const char* name)
{
    if (f && name) {
        for (auto& it : f->items) {
            if (!it->name.empty() && it->name == name)
                return it.get();
            for (auto& c : it->columns)
                if (c->name == name)
                    return c.get();
        }
    }
    set_error(KE_NOT_FOUND);
    return nullptr;
}

Field* form_item_at(Form* f, int i)
{
    if (!f || i < 0 || i >= static_cast<int>(f->items.size()))
        return nullptr;
    return f->items[static_cast<size_t>(i)].get();
}
int form_item_count(const Form* f)
{
    return f ? static_cast<int>(f->items.size()) : 0;
}
int item_index(const Field* it)
{
    return it ? it->index : -1;
}
Field* form_current_item(Form* f)
{
    return form_item_at(f, f ? f->cur : -1);
}
Field* form_current_cell(Form* f)
{
    return current_cell(f);
}
const char* item_name(const Field* it)
{
    return it ? it->name.c_str() : "";
}
ItemKind item_kind(const Field* it)
{
    return it ? it->kind : ItemKind::Text;
}
Field* item_region(const Field* c)
{
    return c ? c->region : nullptr;
}

// ---------------------------------------------------------------- values by item

namespace {
// Functions that take an item without a row mean the region's current row when the item is a
// column.
int item_row(const Field* it)
{
    return it->kind == ItemKind::Column ? it->region->cur_row : 0;
}
}  // namespace

// The current cell compares its edit buffer with the snapshot in snap; any other item reports the
// flag kept in last_changed.
bool item_changed(const Field* it)
{
    if (!it)
        return false;
    if (is_current_cell(it, item_row(it)))
        return it->form->edit != it->form->snap;
    return it->last_changed;
}

// Both records are reset, so item_changed stays false after the cursor leaves unless something
// sets the flag again.
void item_mark_unchanged(Field* it)
{
    if (!it)
        return;
    if (is_current_cell(it, item_row(it)))
        it->form->snap = it->form->edit;
    it->last_changed = false;
}

// Reads what the user sees: the edit buffer for the current cell, the stored value otherwise,
// without padding. Returns the length placed in out, so ten characters into a buffer of 8 return
// 7. Bad arguments return -1.
int item_text(const Field* it, char* out, size_t size)
{
    if (!it || !out || size == 0)
        return -1;
    std::string t;
    if (it->kind == ItemKind::Text || it->kind == ItemKind::Button)
        t = it->text;
    else if (it->kind == ItemKind::List)
        t = it->list_buf ? it->list_buf : "";
    else if (it->kind == ItemKind::Region)
        t = "";
    else if (is_current_cell(it, item_row(it)))
        t = trim_text(it, it->form->edit);
    else
        t = trim_text(it, format_value(it, cell_ptr(it, item_row(it))));
    std::snprintf(out, size, "%s", t.c_str());
    return static_cast<int>(std::min(t.size(), size - 1));
}

// Stores text as if it had been typed, with the checks of parse_store. Returns 0, a validation
// number, or -1 when the item holds no value or the row has no data.
static int put_cell_text(Field* it, int row, const char* text)
{
    if (!item_is_input(it) && it->kind != ItemKind::Display)
        return -1;
    void* p = cell_ptr(it, row);
    if (!p)
        return -1;
    std::string t = text ? text : "";
    // Short text is padded to the width so the parsers receive the same full-length text that
    // editing would give them.
    if (t.size() < static_cast<size_t>(it->width))
        t.resize(static_cast<size_t>(it->width), ' ');
    int err = parse_store(it, p, t, true);
    if (err)
        return err;
    Form* f = it->form;
    // The edit buffer has to follow the data, or the cell would go on showing the old text. The
    // snapshot is left alone, so item_changed can report the new text as a change.
    if (is_current_cell(it, row))
        f->edit = edit_text(it, p);
    if (f && f->shown)
        draw_item(f, it->kind == ItemKind::Column ? it->region : it);
    return 0;
}

int item_put_text(Field* it, const char* text)
{
    if (!it)
        return -1;
    if (it->kind == ItemKind::Text || it->kind == ItemKind::Button) {
        it->text = text ? text : "";
        if (it->form && it->form->shown)
            draw_item(it->form, it);
        return 0;
    }
    return put_cell_text(it, item_row(it), text);
}

static int64_t cell_long(const Field* it, int row)
{
    const void* p = cell_ptr(it, row);
    if (!p)
        return 0;
    if (it->type == Type::Text)
        return std::atoll(static_cast<const char*>(p));
    return read_number(it, p);
}

static void put_cell_long(Field* it, int row, int64_t v)
{
    void* p = cell_ptr(it, row);
    if (!p)
        return;
    if (it->type == Type::Text) {
        std::snprintf(static_cast<char*>(p), it->size, "%lld", static_cast<long long>(v));
    } else if (it->type == Type::Char || it->type == Type::YesNo) {
        *static_cast<char*>(p) = static_cast<char>(v);
    } else if (it->type == Type::Float) {
        float x = static_cast<float>(v);
        std::memcpy(p, &x, 4);
    } else if (it->type == Type::Double) {
        double x = static_cast<double>(v);
        std::memcpy(p, &x, 8);
    } else {
        write_number(it, p, v);
    }
    Form* f = it->form;
    if (is_current_cell(it, row))
        f->edit = edit_text(it, p);
    if (f && f->shown)
        draw_item(f, it->kind == ItemKind::Column ? it->region : it);
}

int64_t item_long(const Field* it)
{
    return it && it->kind != ItemKind::Region ? cell_long(it, item_row(it)) : 0;
}
void item_put_long(Field* it, int64_t v)
{
    if (it && (item_is_input(it) || it->kind == ItemKind::Display))
        put_cell_long(it, item_row(it), v);
}

// For use after the program has changed the data buffer itself. The edit buffer is reloaded when
// the current cell is this item or lies in this region, which discards text typed there but not
// stored.
void item_redisplay(Field* it)
{
    if (!it || !it->form)
        return;
    Form* f = it->form;
    Field* c = current_cell(f);
    if (c && (c == it || (it->kind == ItemKind::Region && c->region == it)))
        f->edit = edit_text(c, cell_ptr(c, item_row(c)));
    if (f->shown)
        draw_item(f, it->kind == ItemKind::Column ? it->region : it);
}

int form_text(Form* f, const char* name, char* out, size_t size)
{
    Field* it = form_item(f, name);
    return it ? item_text(it, out, size) : -1;
}
int form_put_text(Form* f, const char* name, const char* text)
{
    Field* it = form_item(f, name);
    return it ? item_put_text(it, text) : -1;
}
int64_t form_long(Form* f, const char* name)
{
    Field* it = form_item(f, name);
    return it ? item_long(it) : 0;
}
// A result of 0 says that the name was found; item_put_long does not report whether the item took
// the value.
int form_put_long(Form* f, const char* name, int64_t v)
{
    Field* it = form_item(f, name);
    if (!it)
        return -1;
    item_put_long(it, v);
    return 0;
}

// ---------------------------------------------------------------- regions

static bool is_region(const Field* r)
{
    return r && r->kind == ItemKind::Region;
}

// Attaches another array and treats all its rows as data; call region_set_data_rows afterwards if
// fewer are filled. Options of single cells and the changed marks of the rows are cleared.
void region_set_data(Field* r, void* data, int capacity)
{
    if (!is_region(r))
        return;
    r->rdata = static_cast<unsigned char*>(data);
    r->capacity = capacity > 0 ? capacity : 0;
    r->data_rows = r->capacity;
    resize_region(r);
    if (r->cur_row >= r->data_rows)
        r->cur_row = 0;
    if (r->form && r->form->shown)
        draw_item(r->form, r);
}

void region_set_data_rows(Field* r, int rows)
{
    if (!is_region(r))
        return;
    r->data_rows = std::clamp(rows, 0, r->capacity);
    // When rows are cut off, the cursor moves to the last one left and the view follows. With
    // cursor 9 and top 6, reducing to 4 rows sets both to 3.
    if (r->cur_row >= r->data_rows)
        r->cur_row = r->data_rows > 0 ? r->data_rows - 1 : 0;
    if (r->top > r->cur_row)
        r->top = r->cur_row;
    if (r->form && r->form->shown)
        draw_item(r->form, r);
}

int region_data_rows(const Field* r)
{
    return is_region(r) ? r->data_rows : 0;
}
int region_capacity(const Field* r)
{
    return is_region(r) ? r->capacity : 0;
}
int region_column_count(const Field* r)
{
    return is_region(r) ? static_cast<int>(r->columns.size()) : 0;
}
Field* region_column(Field* r, int c)
{
    if (!is_region(r) || c < 0 || c >= static_cast<int>(r->columns.size()))
        return nullptr;
    return r->columns[static_cast<size_t>(c)].get();
}
int region_current_row(const Field* r)
{
    return is_region(r) ? r->cur_row : -1;
}
int region_current_col(const Field* r)
{
    return is_region(r) ? r->cur_col : -1;
}
int region_first_shown(const Field* r)
{
    return is_region(r) ? r->top : 0;
}
// Numbers the current cell among those shown, from the first visible row. With top 10, three
// columns, row 12 and column 1 the result is 2 * 3 + 1 = 7.
int region_cell_number(const Field* r)
{
    if (!is_region(r))
        return -1;
    return (r->cur_row - r->top) * static_cast<int>(r->columns.size()) + r->cur_col;
}

// A row counts as changed once its mark is set, or while the current cell in it holds text that
// differs from the snapshot.
bool region_row_changed(const Field* r, int row)
{
    if (!is_region(r) || row < 0 || row >= r->capacity)
        return false;
    if (r->row_changed[static_cast<size_t>(row)])
        return true;
    Form* f = r->form;
    if (f && f->depth > 0 && f->cur == r->index && r->cur_row == row)
        return f->edit != f->snap;
    return false;
}

void region_goto(Field* r, int row, int col)
{
    if (!is_region(r))
        return;
    // The inner max keeps the upper limit at 0 for an empty region; clamp requires a limit that is
    // not below the lower one.
    row = std::clamp(row, 0, std::max(0, r->data_rows - 1));
    col = std::clamp(col, 0, std::max(0, static_cast<int>(r->columns.size()) - 1));
    Form* f = r->form;
    // While the cursor is in this region, the move is only recorded in pending. Changing cur_row
    // here would make the edit buffer, which still belongs to the old cell, appear in the new one.
    if (f && f->depth > 0 && f->cur == r->index) {
        f->pending = Pending{true, r->index, true, row, col, 0};
        return;
    }
    // A move to this region is already waiting but names no cell, so the cell is added to it. A
    // cell chosen earlier is left as it is.
    if (f && f->depth > 0 && f->pending.set && f->pending.item == r->index && !f->pending.cell) {
        f->pending.cell = true;
        f->pending.row = row;
        f->pending.col = col;
    }
    r->cur_row = row;
    r->cur_col = col;
    // Scrolls by the least amount that shows the row: with 5 shown and top 0, going to row 12 sets
    // top to 8.
    if (r->cur_row < r->top)
        r->top = r->cur_row;
    if (r->cur_row >= r->top + r->shown)
        r->top = r->cur_row - r->shown + 1;
    if (f && f->shown)
        draw_item(f, r);
}

// Moves the view without the cursor, so the current row may end up outside it. With 20 rows and 5
// shown, top stops at 15; when all rows fit it stays 0.
void region_scroll_to(Field* r, int row)
{
    if (!is_region(r))
        return;
    r->top = std::clamp(row, 0, std::max(0, r->data_rows - r->shown));
    if (r->form && r->form->shown)
        draw_item(r->form, r);
}

// Rows up to the capacity are allowed, so a caller can fill a new row first and then raise the
// count with region_set_data_rows.
void* region_row_data(Field* r, int row)
{
    if (!is_region(r) || !r->rdata || row < 0 || row >= r->capacity)
        return nullptr;
    return r->rdata + static_cast<size_t>(row) * r->stride;
}

// Any row within the capacity can be read, not just the visible ones. For the current cell the
// text comes from the edit buffer, so it includes typing that is not stored yet.
int region_cell_text(const Field* r, int row, int col, char* out, size_t size)
{
    if (!is_region(r) || col < 0 || col >= static_cast<int>(r->columns.size()) || !out || size == 0)
        return -1;
    const Field* c = r->columns[static_cast<size_t>(col)].get();
    const void* p = cell_ptr(c, row);
    if (!p)
        return -1;
    std::string t =
        is_current_cell(c, row) ? trim_text(c, r->form->edit) : trim_text(c, format_value(c, p));
    std::snprintf(out, size, "%s", t.c_str());
    return static_cast<int>(std::min(t.size(), size - 1));
}

int region_put_cell_text(Field* r, int row, int col, const char* text)
{
    Field* c = region_column(r, col);
    return c ? put_cell_text(c, row, text) : -1;
}

int64_t region_cell_long(const Field* r, int row, int col)
{
    if (!is_region(r) || col < 0 || col >= static_cast<int>(r->columns.size()))
        return 0;
    return cell_long(r->columns[static_cast<size_t>(col)].get(), row);
}

void region_put_cell_long(Field* r, int row, int col, int64_t v)
{
    if (Field* c = region_column(r, col))
        put_cell_long(c, row, v);
}

void region_cell_set_option(Field* r, int row, int col, unsigned option, bool on)
{
    if (!is_region(r) || row < 0 || row >= r->capacity || col < 0 ||
        col >= static_cast<int>(r->columns.size()))
        return;
    size_t i = static_cast<size_t>(row) * r->columns.size() + static_cast<size_t>(col);
    auto bits = static_cast<unsigned short>(option);
    // A bit is held in at most one of the two arrays. Switching off is recorded too, not just the
    // removal of an on bit, because it must also override an option the column itself carries.
    if (on) {
        r->cell_on[i] |= bits;
        r->cell_off[i] &= static_cast<unsigned short>(~bits);
    } else {
        r->cell_off[i] |= bits;
        r->cell_on[i] &= static_cast<unsigned short>(~bits);
    }
    if (r->form && r->form->shown)
        draw_item(r->form, r);
}

unsigned region_cell_options(const Field* r, int row, int col)
{
    if (!is_region(r) || col < 0 || col >= static_cast<int>(r->columns.size()))
        return 0;
    return cell_options(r->columns[static_cast<size_t>(col)].get(), row);
}

void region_cell_set_choice(Field* r, int row, int col, MemFile* mf, const char* section)
{
    if (!is_region(r) || col < 0 || col >= static_cast<int>(r->columns.size()) || row < 0)
        return;
    int key = row * static_cast<int>(r->columns.size()) + col;
    ChoiceRef& c = r->cell_choice[key];
    // A new entry starts with the column's section, so giving a cell its own MemFile with a null
    // section still uses the section chosen for the column. An entry that is already set keeps its
    // own section.
    if (!c.set)
        c.section = r->columns[static_cast<size_t>(col)]->choice.section;
    c.mf = mf;
    if (section)
        c.section = section;
    c.set = true;
}

}  // namespace kit
