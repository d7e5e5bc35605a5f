/*
 * Opens a designer library with its help and choice files and compares the parsed forms and menus
 * with the names, tables and keys the caller gives. check_library owns the opened files and lends
 * them to a Checker, whose passes run one after another. The passes report non-fatal failures, so
 * one run shows the problems of them all. Most failures point at the library's own line, taken
 * from the parsed object.
 */
#include "tests/support/library_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "kit/dlb.h"
#include "kit/memfile.h"

namespace tqtest {
namespace {

constexpr int MESSAGE_ROW = 23;  // rows 23 and 24: message line, status row
constexpr int SCREEN_COLS = 80;

bool listed(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

// "form F", "field F.item", "column F.r.c", "menu M \"label\"": F or M.
std::string object_of(const std::string& object)
{
    // Without a blank, find gives npos and the + 1 wraps to 0, so the whole string is searched.
    // "column F.r.c" starts at 7 and stops at the first dot, giving F; "form F" has no end mark
    // and runs to the end.
    size_t from = object.find(' ') + 1;
    return object.substr(from, object.find_first_of(". ", from) - from);
}

bool has_section(kit::MemFile* mf, const std::string& key)
{
    // A section without rows counts as missing, and so does any section of a file that did not
    // load.
    bool ok = mf && kit::mf_select(mf, key.c_str()) == 0 && kit::mf_rows(mf) > 0;
    // The selection belongs to the file, which the next lookup uses again, so it is cleared
    // whether or not the key was found.
    if (mf)
        kit::mf_clear_selection(mf);
    return ok;
}

// Borrows everything it points to, so it must not outlive check_library's call. lib must not be
// null; help and choices may be.
struct Checker {
    const LibraryCheck& c;
    const kit::Library* lib;
    kit::MemFile* help;
    kit::MemFile* choices;

    const char* file() const { return lib->path.c_str(); }
    bool checked(const std::string& object) const
    {
        // A handler reference gives its object's name without saying here whether that is a form
        // or a menu, so both lists are searched.
        return listed(c.forms, object) || listed(c.menus, object);
    }

    void objects_listed() const
    {
        for (const std::string& f : c.forms)
            if (!kit::library_form(lib, f.c_str()))
                ADD_FAILURE() << c.library << ": no form " << f;
        for (const std::string& m : c.menus)
            if (!kit::library_menu(lib, m.c_str()))
                ADD_FAILURE() << c.library << ": no menu " << m;
        // The reverse check, that the library holds nothing unlisted, makes sense only when all
        // its objects belong to this program.
        if (c.shared_library)
            return;
        for (const kit::DlbForm& f : lib->forms)
            if (!listed(c.forms, f.name))
                ADD_FAILURE_AT(file(), f.line) << "form " << f.name << " is not checked";
        for (const kit::DlbMenu& m : lib->menus)
            if (!listed(c.menus, m.name))
                ADD_FAILURE_AT(file(), m.line) << "menu " << m.name << " is not checked";
    }

    void names_bound() const
    {
        for (const kit::NameEntry* t : c.tables) {
            const char* bad = nullptr;
            EXPECT_TRUE(kit::names_sorted(t, &bad)) << "name table out of order at " << bad;
        }
        std::set<std::string> used;
        for (const kit::HandlerRef& r : kit::library_handlers(lib)) {
            if (!checked(object_of(r.object)))
                continue;
            // Noted before the lookup and only for checked objects: in a shared library, a table
            // entry used solely by unlisted objects is reported below as not used.
            used.insert(r.name);
            const kit::NameEntry* e = nullptr;
            // The first table with the name decides, even if a later one binds it as the right
            // kind.
            for (const kit::NameEntry* t : c.tables)
                if (!e)
                    e = kit::names_find(t, r.name.c_str());
            if (!e)
                ADD_FAILURE_AT(file(), r.line) << r.name << " of " << r.object << " is not bound";
            else if (e->h.kind != kit::slot_kind(r.slot))
                ADD_FAILURE_AT(file(), r.line)
                    << r.name << " of " << r.object << " is bound as another kind than a "
                    << kit::slot_name(r.slot);
        }
        // A name that no object gives is a stale copy.
        for (const kit::NameEntry* t : c.tables)
            for (const kit::NameEntry* e = t; e->name; ++e)
                EXPECT_TRUE(used.count(e->name)) << e->name << " is bound but not used";
    }

    void help_key(const std::string* key, const std::string& where, int line) const
    {
        // An absent key passes here; callers that require one report that themselves.
        if (key && !has_section(help, *key))
            ADD_FAILURE_AT(file(), line) << where << ": help " << *key << " not in " << c.help_file;
    }

    void item_keys(const kit::DlbItem& it, const std::string& where, bool enters) const
    {
        const std::string* h = it.get("help");
        help_key(h, where, it.line);
        if (!h && enters && c.every_input_has_help)
            ADD_FAILURE_AT(file(), it.line) << where << " has no help key";
        // Lists built in memory are accepted by name alone. With no choice file, any other list is
        // a failure.
        if (const std::string* s = it.get("clist"))
            if (!listed(c.memory_lists, *s) && !has_section(choices, *s))
                ADD_FAILURE_AT(file(), it.line)
                    << where << ": choice list " << *s << " not in " << c.choice_file;
    }

    void help_and_choices() const
    {
        for (const char* general : {"*DATA HELP", "*SCROLL HELP", "*MENU HELP"})
            EXPECT_TRUE(has_section(help, general)) << general << " not in " << c.help_file;
        for (const std::string& k : c.code_help_keys)
            EXPECT_TRUE(has_section(help, k)) << k << " not in " << c.help_file;
        for (const kit::DlbForm& f : lib->forms) {
            if (!checked(f.name))
                continue;
            help_key(f.get("help"), "form " + f.name, f.line);
            for (const kit::DlbItem& it : f.items) {
                // Text and display items are not entered, so they may lack a help key; columns
                // below count as entered whatever their kind.
                bool enters = it.kind != kit::DlbKind::Text && it.kind != kit::DlbKind::Display;
                item_keys(it, f.name + "." + it.name, enters);
                for (const kit::DlbItem& col : it.columns)
                    item_keys(col, f.name + "." + it.name + "." + col.name, true);
            }
        }
        for (const kit::DlbMenu& m : lib->menus) {
            if (!checked(m.name))
                continue;
            help_key(m.get("help"), "menu " + m.name, m.line);
            for (const kit::DlbMenuItem& it : m.items) {
                const std::string* h = it.get("help");
                // Menu items need a help key regardless of every_input_has_help, which concerns
                // form items and columns only.
                if (!h)
                    ADD_FAILURE_AT(file(), it.line)
                        << m.name << " \"" << it.label << "\" has no help key";
                help_key(h, m.name + " \"" + it.label + "\"", it.line);
            }
        }
    }

    // The columns an item takes on its row; 0 when the library does not say.
    static int width_of(const kit::DlbItem& it)
    {
        if (it.kind == kit::DlbKind::Text || it.kind == kit::DlbKind::Button)
            return static_cast<int>(it.text.size());
        // A stated width goes before the picture's length. With 0, inside() can judge only where
        // the item starts.
        if (const std::string* w = it.get("width"))
            return std::atoi(w->c_str());
        if (const std::string* p = it.get("pic"))
            return static_cast<int>(p->size());
        return 0;
    }

    static bool two_ints(const std::string* s, int* a, int* b)
    {
        // A missing attribute and one with fewer than two numbers both give false; "3,10" gives 3
        // and 10.
        return s && std::sscanf(s->c_str(), "%d,%d", a, b) == 2;
    }

    void inside(const kit::DlbForm& f, const std::string& what, int line, int row, int col,
                int width, int rows, int cols) const
    {
        // Positions count from 0 within the border. With 60 columns, width 10 at column 50 ends
        // exactly at the edge and fits; at 51 it does not.
        if (row < 0 || row >= rows || col < 0 || col + width > cols)
            ADD_FAILURE_AT(file(), line)
                << f.name << "." << what << " at " << row << "," << col << " width " << width
                << " is outside the form's " << rows << "x" << cols << " inside";
    }

    void form_fits(const kit::DlbForm& f) const
    {
        int row = 0, col = 0, h = 0, w = 0;
        // Without a place and size there is nothing to measure the items against, so the rest is
        // skipped.
        if (!two_ints(f.get("at"), &row, &col) || !two_ints(f.get("size"), &h, &w)) {
            ADD_FAILURE_AT(file(), f.line) << f.name << " has no at= or size=";
            return;
        }
        // Rows count from 0, so row + h is the first row below the form: 20 rows from row 3 give
        // 23 and just fit.
        EXPECT_LE(row + h, MESSAGE_ROW) << f.name << " reaches the message line";
        EXPECT_LE(col + w, SCREEN_COLS) << f.name << " is wider than the screen";
        const std::string* border = f.get("border");
        // A border takes one row or column on each side: size 10,62 leaves 8 by 60 inside. A form
        // without the attribute has none, unlike a pop-up menu.
        int edge = border && *border != "none" ? 2 : 0;
        int rows = h - edge, cols = w - edge;
        for (const kit::DlbItem& it : f.items) {
            int shown = 1;
            if (const std::string* s = it.get("shown"))
                shown = std::atoi(s->c_str());
            // A repeated item is checked at its last shown row: row 2 with 5 shown is tested at
            // row 6.
            inside(f, it.name.empty() ? "\"" + it.text + "\"" : it.name, it.line,
                   it.row + shown - 1, it.col, width_of(it), rows, cols);
            // A column's position is relative to its item, hence the sum.
            for (const kit::DlbItem& c : it.columns)
                inside(f, it.name + "." + c.name, c.line, it.row + shown - 1, it.col + c.col,
                       width_of(c), rows, cols);
        }
    }

    void form_names_keys(const kit::DlbForm& f) const
    {
        std::vector<std::string> lines;
        // Forms listed in keys_inside are judged by their text items alone; a status attribute on
        // them is ignored.
        if (listed(c.keys_inside, f.name)) {
            for (const kit::DlbItem& it : f.items)
                if (it.kind == kit::DlbKind::Text)
                    lines.push_back(it.text);
        } else if (const std::string* s = f.get("status")) {
            lines.push_back(*s);
        }
        bool named = false;
        // One line must name all three keys; spreading them over several text lines does not
        // count.
        for (const std::string& l : lines)
            named = named ||
                    (l.find("F1=") != std::string::npos && l.find("F10=") != std::string::npos &&
                     l.find("Esc=") != std::string::npos);
        if (!named)
            ADD_FAILURE_AT(file(), f.line) << f.name << " does not name F1=, F10= and Esc= on "
                                           << (lines.empty() ? "a status row" : lines[0]);
    }

    void menu_fits(const kit::DlbMenu& m) const
    {
        int row = 0, col = 0;
        if (!two_ints(m.get("at"), &row, &col)) {
            ADD_FAILURE_AT(file(), m.line) << m.name << " has no at=";
            return;
        }
        const std::string* border = m.get("border");
        // Without a border attribute a pop-up menu is taken as bordered and a bar as not.
        int edge = border ? (*border != "none" ? 2 : 0) : (m.bar ? 0 : 2);
        // A bar is one row high, a pop-up one row per item: 5 items with the default border make 7
        // rows.
        int h = m.bar ? 1 + edge : static_cast<int>(m.items.size()) + edge;
        EXPECT_LE(row + h, MESSAGE_ROW) << m.name << " reaches the message line";
        if (const std::string* w = m.get("width")) {
            EXPECT_LE(col + std::atoi(w->c_str()), SCREEN_COLS) << m.name;
        }
    }

    void screens() const
    {
        // Unlisted objects are passed over here; objects_listed has reported them unless the
        // library is shared.
        for (const kit::DlbForm& f : lib->forms)
            if (listed(c.forms, f.name)) {
                form_fits(f);
                form_names_keys(f);
            }
        for (const kit::DlbMenu& m : lib->menus)
            if (listed(c.menus, m.name))
                menu_fits(m);
    }
};

}  // namespace

void check_library(const LibraryCheck& c)
{
    SCOPED_TRACE(c.library);
    kit::Library* lib = kit::open_library(c.library.c_str());
    // A failed ASSERT returns from this function only, before anything else is loaded; the calling
    // test goes on.
    ASSERT_NE(lib, nullptr) << kit::library_error();
    kit::MemFile* help = kit::mf_load(c.help_file.c_str());
    // Not fatal, so the handler and screen checks still run and the library is closed at the end.
    EXPECT_NE(help, nullptr) << c.help_file;
    kit::MemFile* choices = c.choice_file.empty() ? nullptr : kit::mf_load(c.choice_file.c_str());
    EXPECT_TRUE(c.choice_file.empty() || choices) << c.choice_file;

    Checker check{c, lib, help, choices};
    check.objects_listed();
    check.names_bound();
    check.help_and_choices();
    check.screens();

    kit::mf_free(choices);
    kit::mf_free(help);
    kit::close_library(lib);
}

}  // namespace tqtest
