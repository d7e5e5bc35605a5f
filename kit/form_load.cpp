// Designer-library objects to forms and menus, through the building calls.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "kit/charset.h"
#include "kit/form_impl.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/menu.h"

namespace kit {

namespace detail {
// Failures found while loading end here as one line of text with an error code: KE_NOT_FOUND for a
// form or menu the library lacks, KE_BINDING for one that doesn't fit its data or handlers.
void library_report(const std::string& text, int err);
}

namespace {

// Carries a finished message out of nested builders. Being an exception, it passes through their
// catch blocks, which free what is half built, before load_form or load_menu reports it.
struct BindError {
    std::string text;
};

[[noreturn]] void bind_fail(const Library* lib, int line, const std::string& what)
{
    // The text reads path:line: reason, with the line of the library object at fault. lib is
    // dereferenced, so it must not be null here, unlike in report_missing.
    throw BindError{lib->path + ":" + std::to_string(line) + ": " + what};
}

using detail::library_report;

void report_missing(const Library* lib, const char* what, const char* name)
{
    // Both lib and name may be null; the message then says "(no library)" or leaves the name
    // blank.
    library_report(std::string(lib ? lib->path : "(no library)") + ": " + what + " " +
                       (name ? name : "") + " not found",
                   KE_NOT_FOUND);
}

int num(const std::string* s, int dflt)
{
    // The default stands only for an absent attribute. One that is present but doesn't start with
    // a number gives 0 from atoi.
    return s ? std::atoi(s->c_str()) : dflt;
}

// Reads two numbers around a comma: "5,10" gives 5 and 10, "5" gives 5 and 0. An absent attribute
// gives 0 and 0, replacing whatever the caller had there.
void pair(const std::string* s, int* a, int* b)
{
    *a = *b = 0;
    if (!s)
        return;
    *a = std::atoi(s->c_str());
    size_t c = s->find(',');
    if (c != std::string::npos)
        *b = std::atoi(s->c_str() + c + 1);
}

Border border_of(const std::string* s)
{
    // An absent border means none; a word other than "none" and "double" falls through to a single
    // line.
    if (!s || *s == "none")
        return Border::None;
    return *s == "double" ? Border::Double : Border::Single;
}

// Tells whether w is one of the comma-separated words of list. Whole words are compared and blanks
// are not trimmed, so "skip, upper" doesn't contain "upper".
bool has_word(const std::string* list, const char* w)
{
    if (!list)
        return false;
    size_t start = 0;
    for (;;) {
        size_t c = list->find(',', start);
        // For "skip,upper" the first pass compares the 4 characters before the comma; the second
        // starts at 5 and, with no comma left, compares the rest.
        if (list->compare(start, c == std::string::npos ? std::string::npos : c - start, w) == 0)
            return true;
        if (c == std::string::npos)
            return false;
        start = c + 1;
    }
}

Type type_of(const std::string* s)
{
    if (!s)
        return Type::Text;
    static const struct {
        const char* n;
        Type t;
    } k[] = {{"char", Type::Char},     {"text", Type::Text},     {"short", Type::Short},
             {"ushort", Type::UShort}, {"long", Type::Long},     {"ulong", Type::ULong},
             {"float", Type::Float},   {"double", Type::Double}, {"date", Type::DateNum},
             {"yesno", Type::YesNo},   {"time", Type::TimeNum}};
    for (auto& e : k)
        if (*s == e.n)
            return e.t;
    // An unknown type name counts as text, like an absent one. data_desc then refuses it unless
    // the member is text too.
    return Type::Text;
}

// Looks up the handler an attribute names and returns it as Fn, or null when the attribute is
// absent. The compiler can't tie Fn to kind, so callers must pass a matching pair, such as Hook
// with HookK.
template <class Fn>
Fn bound(const Library* lib, int line, const NameEntry* names, const std::string* name,
         Handler::Kind kind)
{
    if (!name)
        return nullptr;
    const NameEntry* e = names_find(names, name->c_str());
    if (!e)
        return nullptr;  // unknown names stay unbound
    // The pointer is stored under a generic type, and calling it through the wrong signature would
    // be undefined behaviour. The recorded kind is the only check before the cast.
    if (e->h.kind != kind)
        bind_fail(lib, line, *name + " is bound to a handler of another kind");
    return reinterpret_cast<Fn>(e->h.fn);
}

// Fills info from an item's attributes (choice list from choices); checks the member against the layout.
FieldDesc data_desc(const Library* lib, const DlbItem& it, const Layout* layout,
                    unsigned char* base, bool column, MemFile* choices)
{
    // The descriptor borrows its strings from the library item, so it is valid only as long as
    // that item and is meant to be handed on at once.
    FieldDesc s;
    s.name = it.name.c_str();
    s.row = it.row;
    s.col = it.col;
    const std::string* buf = it.get("buf");
    const Member* m = layout_find(layout, buf ? buf->c_str() : "");
    if (!m)
        bind_fail(lib, it.line,
                  "member " + (buf ? *buf : std::string()) + " not in " +
                      (layout ? layout->name : "(no layout)"));
    // A row array has no single value to show. It is reached through a region, whose columns are
    // looked up in the array's own row layout.
    if (m->rows)
        bind_fail(lib, it.line, "member " + *buf + " is a row array");
    Type t = type_of(it.get("type"));
    // A display without a type takes the member's. A field gets no such help: without a type it
    // counts as text and needs a text member.
    if (it.kind == DlbKind::Display && !it.get("type"))
        t = m->type;
    if (t != m->type)
        bind_fail(lib, it.line,
                  "item " + it.name + " is " + type_name(t) + ", member " + *buf + " is " +
                      type_name(m->type));
    // Tests the offset within the struct or row only. For columns build_form tests again with the
    // offset of the row array added.
    if (m->offset % static_cast<size_t>(type_alignment(t)) != 0)
        bind_fail(lib, it.line, "member " + *buf + " is not aligned for " + type_name(t));
    s.type = t;
    s.size = m->size;
    // A column keeps just its offset, because its address depends on the row; base is null in that
    // case. Other items point straight at their value.
    if (column)
        s.offset = m->offset;
    else
        s.data = base + m->offset;
    s.width = num(it.get("width"), 0);
    if (const std::string* p = it.get("pic"))
        s.pic = p->c_str();
    // An explicit width wins over the length of the picture. 0 means neither is given, and the
    // width is then derived from type and size when the item is added.
    int w = s.width > 0 ? s.width : s.pic ? static_cast<int>(std::strlen(s.pic)) : 0;
    // A text member's size includes the NUL: one of 11 bytes holds 10 characters, so a width of 12
    // is refused.
    if (t == Type::Text && w > 0 && static_cast<size_t>(w) > m->size - 1)
        bind_fail(lib, it.line,
                  "item " + it.name + " shows " + std::to_string(w) + " characters, member " +
                      *buf + " holds " + std::to_string(m->size - 1));
    const std::string* opt = it.get("opt");
    if (has_word(opt, "protected"))
        s.options |= OPT_PROTECTED;
    if (has_word(opt, "skip"))
        s.options |= OPT_SKIP;
    if (has_word(opt, "upper"))
        s.options |= OPT_UPPER;
    if (has_word(opt, "required"))
        s.options |= OPT_REQUIRED;
    // build_form adds fields and displays with the same call, and FieldDesc has no kind, so this
    // option is what tells a display apart.
    if (has_word(opt, "display") || it.kind == DlbKind::Display)
        s.options |= OPT_DISPLAY;
    if (has_word(opt, "blankzero")) {
        if (t < Type::Short || t > Type::Double)  // the number types stand together in Type
            bind_fail(lib, it.line,
                      "item " + it.name + ": blankzero needs a number type, not " + type_name(t));
        s.options |= OPT_BLANKZERO;
    }
    if (const std::string* h = it.get("help"))
        s.help = h->c_str();
    if (const std::string* st = it.get("status"))
        s.status = st->c_str();
    // Up to three numbers in the order normal, active, protected. "7,112" sets the first two and
    // leaves the third at -1, the role; a fourth would be ignored.
    if (const std::string* a = it.get("attr")) {
        size_t start = 0;
        for (int i = 0; i < 3; ++i) {
            s.attr[i] = std::atoi(a->c_str() + start);
            size_t c = a->find(',', start);
            if (c == std::string::npos)
                break;
            start = c + 1;
        }
    }
    // The library gives only the section name; the memory file is the one the caller passed to
    // load_form.
    if (const std::string* cl = it.get("clist")) {
        s.clist = choices;
        s.clist_section = cl->c_str();
    }
    return s;
}

// Binds the three handlers that fields, displays, columns and regions share. An absent attribute
// sets a null handler; a name of the wrong kind throws.
void set_item_hooks(const Library* lib, const DlbItem& it, Field* f, const NameEntry* names)
{
    item_set_hook(f, HookSlot::BF, bound<Hook>(lib, it.line, names, it.get("bf"), Handler::HookK));
    item_set_hook(f, HookSlot::EF, bound<Hook>(lib, it.line, names, it.get("ef"), Handler::HookK));
    item_set_validator(f, bound<Validator>(lib, it.line, names, it.get("val"), Handler::ValidK));
}

// Builds the whole form or throws. The form belongs to this function until it is returned, and on
// a throw it has been freed.
Form* build_form(const Library* lib, const DlbForm& df, void* data, const Layout* layout,
                 const NameEntry* names, MemFile* choices)
{
    // A null layout passes, since a form of only texts and buttons never looks up a member.
    if (layout && layout->size == 0)
        bind_fail(lib, df.line, "empty layout");
    auto* base = static_cast<unsigned char*>(data);
    FormDesc fs;
    fs.name = df.name.c_str();
    pair(df.get("at"), &fs.row, &fs.col);
    pair(df.get("size"), &fs.height, &fs.width);
    fs.border = border_of(df.get("border"));
    fs.attr = num(df.get("attr"), -1);
    if (const std::string* t = df.get("title"))
        fs.title = t->c_str();
    fs.shadow = df.shadow;
    if (const std::string* h = df.get("help"))
        fs.help = h->c_str();
    if (const std::string* s = df.get("status"))
        fs.status = s->c_str();
    if (has_word(df.get("options"), "verify_exit"))
        fs.options |= FORM_VERIFY_EXIT;
    if (has_word(df.get("options"), "verify_quit"))
        fs.options |= FORM_VERIFY_QUIT;
    Form* f = form_new(fs);
    // From here on the form exists, so whatever throws must go through the catch below or the form
    // would leak.
    try {
        form_set_hook(f, HookSlot::BF,
                      bound<Hook>(lib, df.line, names, df.get("bf"), Handler::HookK));
        form_set_hook(f, HookSlot::EF,
                      bound<Hook>(lib, df.line, names, df.get("ef"), Handler::HookK));
        form_set_validator(f,
                           bound<Validator>(lib, df.line, names, df.get("val"), Handler::ValidK));
        for (const DlbItem& it : df.items) {
            switch (it.kind) {
            case DlbKind::Text:
                form_add_text(f, it.row, it.col, it.text.c_str(), num(it.get("attr"), -1));
                break;
            case DlbKind::Field:
            case DlbKind::Display: {
                FieldDesc s = data_desc(lib, it, layout, base, false, choices);
                Field* fld = form_add_field(f, s);
                set_item_hooks(lib, it, fld, names);
                break;
            }
            case DlbKind::Button: {
                Hook a = bound<Hook>(lib, it.line, names, it.get("action"), Handler::HookK);
                const std::string* h = it.get("help");
                form_add_button(f, it.name.c_str(), it.row, it.col, it.text.c_str(), a,
                                h ? h->c_str() : nullptr);
                break;
            }
            case DlbKind::List: {
                const std::string* buf = it.get("buf");
                const Member* m = layout_find(layout, buf->c_str());
                // Enter copies the chosen row into this member as characters, so it must be a
                // plain text member. Its size is passed along as the limit for the cut.
                if (!m || m->type != Type::Text || m->rows)
                    bind_fail(lib, it.line,
                              "list " + it.name + " needs a text member, " + *buf + " is not one");
                const std::string* st = it.get("status");
                form_add_list(f, it.name.c_str(), it.row, it.col, num(it.get("rows"), 1),
                              num(it.get("width"), 1), choices, it.get("section")->c_str(),
                              reinterpret_cast<char*>(base + m->offset), m->size,
                              st ? st->c_str() : nullptr);
                break;
            }
            case DlbKind::Region: {
                // Here the attribute names the member that is a row array; on a list the same
                // attribute is a number of screen rows.
                const std::string* rows = it.get("rows");
                const Member* m = layout_find(layout, rows->c_str());
                if (!m || !m->rows)
                    bind_fail(lib, it.line,
                              "region " + it.name + ": " + *rows + " is not a row array");
                RegionDesc rs;
                rs.name = it.name.c_str();
                rs.row = it.row;
                rs.col = it.col;
                rs.data = base + m->offset;
                // Capacity and stride come from the layout, not the library, so the region's idea
                // of the array follows the struct the program was built with.
                rs.capacity = static_cast<int>(m->count);
                rs.stride = m->stride;
                rs.shown = num(it.get("shown"), 1);
                rs.data_rows = num(it.get("data_rows"), -1);
                rs.lines = num(it.get("lines"), 1);
                // The default of -1 passes and means that the full capacity is in use.
                if (rs.data_rows > rs.capacity)
                    bind_fail(lib, it.line,
                              "region " + it.name + ": data_rows over the " +
                                  std::to_string(rs.capacity) + " rows");
                if (const std::string* h = it.get("help"))
                    rs.help = h->c_str();
                if (const std::string* s = it.get("status"))
                    rs.status = s->c_str();
                // The region must be added before its columns, which are attached to it.
                Field* r = form_add_region(f, rs);
                set_item_hooks(lib, it, r, names);
                item_set_hook(r, HookSlot::BS,
                              bound<Hook>(lib, it.line, names, it.get("bs"), Handler::HookK));
                item_set_hook(r, HookSlot::ES,
                              bound<Hook>(lib, it.line, names, it.get("es"), Handler::HookK));
                item_set_hook(r, HookSlot::BR,
                              bound<Hook>(lib, it.line, names, it.get("br"), Handler::HookK));
                item_set_hook(r, HookSlot::ER,
                              bound<Hook>(lib, it.line, names, it.get("er"), Handler::HookK));
                for (const DlbItem& c : it.columns) {
                    // The member is looked up in the layout of one row, so the offset counts from
                    // the start of the row and no base is given.
                    FieldDesc s = data_desc(lib, c, m->rows, nullptr, true, choices);
                    s.row = num(c.get("line"), 0);
                    if (s.row < 0 || s.row >= rs.lines)
                        bind_fail(lib, c.line,
                                  "column " + c.name + ": line " + std::to_string(s.row) +
                                      " outside the region's " + std::to_string(rs.lines));
                    // An offset can be aligned in the row and still not in the buffer. With an
                    // alignment of 4, a column at 4 passes data_desc, but in an array starting at
                    // 6 it lies at 10 and is refused.
                    if ((m->offset + s.offset) % static_cast<size_t>(type_alignment(s.type)) != 0)
                        bind_fail(lib, c.line,
                                  "column " + c.name + " is not aligned for " + type_name(s.type));
                    Field* col = region_add_column(r, s);
                    // A cell is shown whole or the form is refused, never cut.
                    int inside = fs.width - (fs.border == Border::None ? 0 : 2);
                    // Uses the width of the added column, because the descriptor's may still be 0.
                    // In a bordered form 40 wide, 38 columns are inside; a region at 5 with a
                    // column at 30, 4 wide, ends at 39 and is refused.
                    if (rs.col + col->col + col->width > inside)
                        bind_fail(lib, c.line,
                                  "column " + c.name + " ends at " +
                                      std::to_string(rs.col + col->col + col->width) +
                                      ", the form is " + std::to_string(inside) + " wide");
                    set_item_hooks(lib, c, col, names);
                }
                break;
            }
            // Columns are built from the list inside their region above, so one met at this level
            // adds nothing.
            case DlbKind::Column: break;
            }
        }
        // Resolved after the loop, when the items it may name exist.
        if (const std::string* st = df.get("start")) {
            Field* it = form_item(f, st->c_str());
            if (!it)
                bind_fail(lib, df.line, "start item " + *st + " not in the form");
            // The start is an index among top-level items, while a column's index counts within
            // its region. Naming a column of a region at index 5 therefore starts at 5.
            form_set_start(f, item_index(it->kind == ItemKind::Column ? item_region(it) : it));
        }
    } catch (...) {
        form_free(f);
        throw;
    }
    return f;
}

// Builds a menu and, by recursion, its submenus. open holds the names on the path from the top
// menu down to this one, not those already finished.
Menu* build_menu(const Library* lib, const DlbMenu& dm, const NameEntry* names,
                 std::set<std::string>& open)
{
    // A name already on the path means a loop, such as A holding B holding A, which would recurse
    // without end.
    if (!open.insert(dm.name).second)
        bind_fail(lib, dm.line, "menu " + dm.name + " contains itself");
    MenuDesc ms;
    ms.name = dm.name.c_str();
    ms.kind = dm.bar ? MenuKind::Bar : MenuKind::Popup;
    pair(dm.get("at"), &ms.row, &ms.col);
    ms.width = num(dm.get("width"), 0);
    ms.attr = num(dm.get("attr"), -1);
    // Without a border attribute a bar gets none and a pop-up gets a single line; an explicit
    // "none" is respected for both.
    ms.border =
        dm.get("border") ? border_of(dm.get("border")) : (dm.bar ? Border::None : Border::Single);
    if (const std::string* t = dm.get("title"))
        ms.title = t->c_str();
    if (const std::string* h = dm.get("help"))
        ms.help = h->c_str();
    Menu* m = menu_new(ms);
    if (!m)
        bind_fail(lib, dm.line, "menu " + dm.name + " cannot be made");
    try {
        for (const DlbMenuItem& it : dm.items) {
            MenuItemDesc is;
            is.label = it.label.c_str();
            if (const std::string* d = it.get("desc"))
                is.desc = d->c_str();
            if (const std::string* h = it.get("help"))
                is.help = h->c_str();
            is.action = bound<MenuAction>(lib, it.line, names, it.get("action"), Handler::ActionK);
            is.column = num(it.get("col"), -1);
            is.mark_pos = num(it.get("mark"), -1);
            is.mark_attr = num(it.get("mark_attr"), -1);
            if (const std::string* sub = it.get("submenu")) {
                const DlbMenu* sd = library_menu(lib, sub->c_str());
                if (!sd)
                    bind_fail(lib, it.line, "submenu " + *sub + " not in the library");
                // The submenu is complete before its item is added. If building it throws, that
                // call frees its own menu and the catch below frees this one.
                is.submenu = build_menu(lib, *sd, names, open);
            }
            if (menu_add_item(m, is) < 0) {
                // The refused item leaves the submenu without an owner, so it is freed here; the
                // throw that follows has the catch free m.
                menu_free(is.submenu);
                bind_fail(lib, it.line, "item cannot be added");
            }
        }
    } catch (...) {
        menu_free(m);
        throw;
    }
    // Taking the name off the path lets the same submenu be built again under another item. A
    // throw skips this, but the load then ends and the set goes with it.
    open.erase(dm.name);
    return m;
}

}  // namespace

// Returns the form, to be freed by the caller, or null after a report. The items point into data,
// so the buffer must outlive the form, and nothing here can check that layout really describes it.
Form* load_form(const Library* lib, const char* name, void* data, const Layout* layout,
                const NameEntry* names, MemFile* choices)
{
    const DlbForm* df = library_form(lib, name);
    if (!df) {
        report_missing(lib, "form", name);
        return nullptr;
    }
    // Refused before building, because member offsets are added to this pointer. It applies even
    // to a form without data items.
    if (!data) {
        library_report(
            lib->path + ":" + std::to_string(df->line) + ": no data buffer for " + df->name,
            KE_BINDING);
        return nullptr;
    }
    try {
        return build_form(lib, *df, data, layout, names, choices);
    } catch (const BindError& e) {
        library_report(e.text, KE_BINDING);
        return nullptr;
    }
}

// Works like load_form but needs no data or layout, since menus bind only to actions.
Menu* load_menu(const Library* lib, const char* name, const NameEntry* names)
{
    const DlbMenu* dm = library_menu(lib, name);
    if (!dm) {
        report_missing(lib, "menu", name);
        return nullptr;
    }
    // Starts empty for each load, as the loop check concerns one menu tree only.
    std::set<std::string> open;
    try {
        return build_menu(lib, *dm, names, open);
    } catch (const BindError& e) {
        library_report(e.text, KE_BINDING);
        return nullptr;
    }
}

}  // namespace kit
