// The form processor: keys, editing, moves and the order of handler calls.
#include <algorithm>
#include <cstring>
#include <vector>

#include "kit/charset.h"
#include "kit/config.h"
#include "kit/form_impl.h"
#include "kit/help.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/picture.h"

namespace kit {

namespace {

// Forms being processed right now, innermost last. A handler that runs another form pushes a
// second entry, and form_current() reads the back.
std::vector<Form*> g_stack;
std::map<int, Hook> g_field_events;  // overrides of the data-field table

// How much of the entry sequence enter() runs: Item runs the item's handlers, then the row's and
// the cell's; Row leaves out the region's own; Cell runs the cell's entry handler alone.
enum class Level { Item, Row, Cell };

// Destination of a move. An item of -1 means that there is nothing to enter, and enter() then
// leaves the form without a current item.
struct Target {
    int item = -1;
    int row = -1, col = -1;  // a region cell; -1: the region's own cursor
};

Field* item_at(Form* f, int i)
{
    return f->items[static_cast<size_t>(i)].get();
}

bool is_nav_key(int k)
{
    return k == K_TAB || k == K_ENTER || k == K_SHIFT_TAB || k == K_UP || k == K_DOWN ||
           k == K_PGUP || k == K_PGDN || k == K_F10 || k == K_ESC;
}

// ---------------------------------------------------------------- targets

int next_item(Form* f, int from, int dir)
{
    int n = static_cast<int>(f->items.size());
    for (int step = 1; step <= n; ++step) {
        int i = ((from + dir * step) % n + n) % n;
        if (item_enterable(item_at(f, i)))
            return i;
    }
    return from;
}

int first_enterable_from(Form* f, int from)
{
    int n = static_cast<int>(f->items.size());
    if (n == 0)
        return -1;
    if (from < 0 || from >= n)
        from = 0;
    for (int k = 0; k < n; ++k) {
        int i = (from + k) % n;
        if (item_enterable(item_at(f, i)))
            return i;
    }
    return -1;
}

// Next (dir +1) or previous enterable cell after (row, col) in row order;
// false when the region ends.
bool step_cell(const Field* r, int& row, int& col, int dir)
{
    int ncol = static_cast<int>(r->columns.size());
    int idx = row * ncol + col;
    for (idx += dir; idx >= 0 && idx < r->data_rows * ncol; idx += dir) {
        if (cell_enterable(r, idx / ncol, idx % ncol)) {
            row = idx / ncol;
            col = idx % ncol;
            return true;
        }
    }
    return false;
}

// The cell a region is entered at: its cursor, else the next enterable one.
void resolve_region_cell(const Field* r, int& row, int& col)
{
    if (row < 0) {
        row = r->cur_row;
        col = r->cur_col;
    }
    if (cell_enterable(r, row, col))
        return;
    int rr = row, cc = col;
    if (step_cell(r, rr, cc, +1) || (rr = 0, cc = -1, step_cell(r, rr, cc, +1))) {
        row = rr;
        col = cc;
    }
}

// Same column in another row; a skipped cell takes the next enterable one to
// its right; else the cursor stays.
Target vertical(Field* r, int to_row)
{
    Target t{r->index, r->cur_row, r->cur_col};
    to_row = std::clamp(to_row, 0, std::max(0, r->data_rows - 1));
    for (int c = r->cur_col; c < static_cast<int>(r->columns.size()); ++c)
        if (cell_enterable(r, to_row, c)) {
            t.row = to_row;
            t.col = c;
            return t;
        }
    return t;
}

Target nav_target(Form* f, int key)
{
    Field* it = item_at(f, f->cur);
    Target t{f->cur, -1, -1};
    bool fwd = key == K_TAB || key == K_ENTER || key == K_DOWN || key == K_RIGHT || key == K_PGDN;
    if (it->kind == ItemKind::Region) {
        if (key == K_UP || key == K_DOWN)
            return vertical(it, it->cur_row + (key == K_DOWN ? 1 : -1));
        if (key == K_PGUP || key == K_PGDN)
            return vertical(it, it->cur_row + (key == K_PGDN ? it->shown : -it->shown));
        int row = it->cur_row, col = it->cur_col;
        if (step_cell(it, row, col, fwd ? +1 : -1))
            return Target{f->cur, row, col};
    }
    t.item = next_item(f, f->cur, fwd ? +1 : -1);
    return t;
}

Target pending_target(Form* f)
{
    Pending p = f->pending;
    f->pending = Pending{};
    Target t;
    if (p.step != 0) {
        t.item = next_item(f, f->cur, p.step);
    } else {
        t.item = p.item;
        if (p.cell) {
            t.row = p.row;
            t.col = p.col;
        }
    }
    return t;
}

// ---------------------------------------------------------------- entering

void show_status(Form* f)
{
    Field* it = f->cur >= 0 ? item_at(f, f->cur) : nullptr;
    Field* c = current_cell(f);
    const char* s = nullptr;
    if (c && !c->status.empty())
        s = c->status.c_str();
    else if (it && !it->status.empty())
        s = it->status.c_str();
    else if (!f->status.empty())
        s = f->status.c_str();
    if (s)
        status_set(s);
}

// Editing as on entry: cursor at the first input place, and the first typed
// character replaces the whole text.
void edit_from_start(Form* f, const Field* c)
{
    f->epos = 0;
    while (f->epos < c->width && !pos_is_input(c, f->epos))
        ++f->epos;
    f->fresh = true;
    f->insert = false;
}

void take_snapshot(Form* f)
{
    Field* c = current_cell(f);
    if (!c) {
        f->edit.clear();
        f->snap.clear();
        return;
    }
    int row = c->kind == ItemKind::Column ? c->region->cur_row : 0;
    f->edit = edit_text(c, cell_ptr(c, row));
    f->snap = f->edit;
    edit_from_start(f, c);
}

void place_cursor(Form* f)
{
    Field* c = current_cell(f);
    if (!c || !f->win) {
        cursor_show(false);
        return;
    }
    int r = cell_window_row(c, c->kind == ItemKind::Column ? c->region->cur_row : 0);
    int col = (c->kind == ItemKind::Column ? c->region->col + c->col : c->col) +
              std::min(f->epos, c->width - 1);
    window_place_cursor(f->win, r, col);
    cursor_show(true);
}

void enter(Form* f, Target t, Level lvl)
{
    if (t.item < 0) {
        f->cur = -1;
        return;
    }
    int old = f->cur;
    f->cur = t.item;
    Field* it = item_at(f, t.item);
    if (old >= 0 && old != t.item)
        draw_item(f, item_at(f, old));
    if (it->kind == ItemKind::Region) {
        int row = t.row, col = t.col;
        resolve_region_cell(it, row, col);
        if (lvl == Level::Cell && row != it->cur_row)
            lvl = Level::Row;
        it->cur_row = row;
        it->cur_col = col;
        if (it->cur_row < it->top)
            it->top = it->cur_row;
        if (it->cur_row >= it->top + it->shown)
            it->top = it->cur_row - it->shown + 1;
        if (lvl == Level::Item) {
            if (it->bf)
                it->bf(f);
            if (it->bs)
                it->bs(f);
        }
        if (lvl != Level::Cell) {
            if (row >= 0 && row < it->capacity)
                it->row_changed[static_cast<size_t>(row)] = 0;
            if (it->br)
                it->br(f);
        }
        Field* c = current_cell(f);
        if (c && c->bf)
            c->bf(f);
    } else if (it->kind == ItemKind::Field) {
        if (it->bf)
            it->bf(f);
    }
    take_snapshot(f);
    show_status(f);
    draw_item(f, it);
}

// ---------------------------------------------------------------- leaving

enum class Outcome { Stay, Moved, Ended };

// The leave stopped after the cell's leave handler ran: the cell (or row) is
// entered again. A row that a row handler refused keeps its changed state, so
// that leaving it again runs the row handler again.
Outcome reenter(Form* f, Field* reg, Target t, bool row_level)
{
    f->next_action = AC_CONTINUE;
    if (reg && t.item == reg->index) {
        int old_row = reg->cur_row;
        bool valid = old_row < reg->capacity;
        char old_state = valid ? reg->row_changed[static_cast<size_t>(old_row)] : 0;
        enter(f, t, row_level ? Level::Row : Level::Cell);
        if (valid && reg->cur_row == old_row)
            reg->row_changed[static_cast<size_t>(old_row)] = old_state;
    } else {
        enter(f, t, Level::Item);
    }
    return Outcome::Moved;
}

// Steps 1 to 8 of a leave for a move to dest or for an ending action.
Outcome leave(Form* f, Target dest, int action, int* result)
{
    Field* cell = current_cell(f);
    Field* item = f->cur >= 0 ? item_at(f, f->cur) : nullptr;
    Field* reg = item && item->kind == ItemKind::Region ? item : nullptr;
    const int cur_row = reg ? reg->cur_row : 0;
    f->next_action = action;
    f->pending = Pending{};
    bool quitting = action == AC_QUIT;
    bool ending = action == AC_EXIT || action == AC_QUIT;
    // A leave handler may end the form during a move by setting its next
    // action; the rest of the leave then runs as for that action.
    auto adopt_ending = [&]() {
        if (ending || (f->next_action != AC_EXIT && f->next_action != AC_QUIT))
            return;
        action = f->next_action;
        ending = true;
        quitting = action == AC_QUIT;
    };

    if (cell) {
        void* p = cell_ptr(cell, cur_row);
        int err = parse_store(cell, nullptr, f->edit, false);  // 1. type check
        if (err && !quitting) {
            error_show(validation_message(err, cell).c_str(), true, false);
            f->next_action = AC_CONTINUE;
            edit_from_start(f, cell);  // the correction replaces the refused text
            return Outcome::Stay;
        }
        if (!err) {  // 2. store
            parse_store(cell, p, f->edit, true);
            f->edit = edit_text(cell, p);
        }
        if (!quitting && cell->val) {  // 3. validator
            char text[512];
            std::snprintf(text, sizeof text, "%s", trim_text(cell, f->edit).c_str());
            int r = cell->val(text, cell, f);
            if (r == 0 && !f->pending.set) {
                f->next_action = AC_CONTINUE;
                edit_from_start(f, cell);
                draw_item(f, item);
                return Outcome::Stay;
            }
            if (f->pending.set)
                dest = pending_target(f);
            adopt_ending();
        }
        if (cell->ef)
            cell->ef(f);  // 4. leave handler, also while quitting
        adopt_ending();
        bool changed = f->edit != f->snap;
        cell->last_changed = changed;
        if (changed) {
            f->changed = true;
            if (reg && cur_row < reg->capacity)
                reg->row_changed[static_cast<size_t>(cur_row)] = 1;
        }
        f->snap = f->edit;
        if (f->pending.set)
            dest = pending_target(f);
        if (f->next_action == AC_SAMEITEM)
            return reenter(f, reg, Target{f->cur, cur_row, reg ? reg->cur_col : -1}, false);
    }

    auto leaves_region = [&]() { return ending || dest.item != f->cur; };
    auto leaves_row = [&]() { return leaves_region() || (dest.row >= 0 && dest.row != cur_row); };

    if (reg && leaves_row()) {  // 5. row leave
        bool er_ran = false;
        if (cur_row < reg->capacity && reg->row_changed[static_cast<size_t>(cur_row)] && reg->er) {
            reg->er(f);
            er_ran = true;
            adopt_ending();
        }
        if (f->next_action == AC_SAMEITEM) {
            Target t{f->cur, cur_row, reg->cur_col};
            if (f->pending.set)
                t = pending_target(f);
            if (t.item != f->cur)
                t = Target{f->cur, cur_row, reg->cur_col};
            return reenter(f, reg, t, er_ran || t.row != cur_row);
        }
        if (f->pending.set)
            dest = pending_target(f);
    }
    if (reg && leaves_region()) {  // 6. region leave
        if (reg->es)
            reg->es(f);
        if (f->next_action == AC_SAMEITEM) {
            Target t{f->cur, -1, -1};
            if (f->pending.set)
                t = pending_target(f);
            if (t.item != f->cur)
                t = Target{f->cur, -1, -1};
            return reenter(f, reg, t, true);
        }
        adopt_ending();
        if (reg->ef)
            reg->ef(f);
        if (f->pending.set)
            dest = pending_target(f);
        adopt_ending();
    }
    if (ending) {  // 7. the form ends
        if (action == AC_EXIT && f->val) {
            char empty[1] = {0};
            if (f->val(empty, nullptr, f) == 0) {
                f->next_action = AC_CONTINUE;
                // The refusing validator may send the cursor to the fault.
                if (f->pending.set) {
                    Target t = pending_target(f);
                    if (t.item >= 0 && !item_enterable(item_at(f, t.item)))
                        t.item = next_item(f, t.item, +1);
                    enter(f, t, Level::Item);
                } else if (item) {
                    enter(f, Target{f->cur, -1, -1}, Level::Item);
                }
                return Outcome::Stay;
            }
        }
        if (f->ef)
            f->ef(f);
        *result = action;
        return Outcome::Ended;
    }
    // 8. enter the target
    f->next_action = AC_CONTINUE;
    if (reg && dest.item == reg->index && !leaves_region()) {
        if (dest.row < 0)
            dest = Target{reg->index, cur_row, reg->cur_col};
        enter(f, dest, leaves_row() ? Level::Row : Level::Cell);
    } else {
        if (dest.item >= 0 && !item_enterable(item_at(f, dest.item)))
            dest.item = next_item(f, dest.item, +1);
        enter(f, dest, Level::Item);
    }
    return Outcome::Moved;
}

// ---------------------------------------------------------------- editing

void beep_refuse()
{
    beep();
}

void edit_key(Form* f, Field* c, int key)
{
    const int w = c->width;
    std::string& e = f->edit;
    if (static_cast<int>(e.size()) < w)
        e.resize(static_cast<size_t>(w), ' ');
    const bool fixed = fixed_positions(c);
    auto next_input = [&](int pos, int dir) {
        for (int p = pos + dir; p >= 0 && p < w; p += dir)
            if (pos_is_input(c, p))
                return p;
        return dir > 0 ? w : pos;
    };
    int row = c->kind == ItemKind::Column ? c->region->cur_row : 0;
    bool editing = key == K_BKSP || key == K_DEL || (key >= 0x20 && key <= 0xFF && key != 0x7F);
    if (editing && (cell_options(c, row) & OPT_PROTECTED)) {
        error_show(validation_message(15, c).c_str(), true, false);
        return;
    }
    switch (key) {
    case K_LEFT:
        f->epos = next_input(f->epos, -1);
        f->fresh = false;
        return;
    case K_RIGHT:
        f->epos = next_input(f->epos, +1);
        f->fresh = false;
        return;
    case K_HOME:
        f->epos = pos_is_input(c, 0) ? 0 : next_input(0, +1);
        f->fresh = false;
        return;
    case K_END: {
        int p = w;
        while (p > 0 && (e[static_cast<size_t>(p - 1)] == ' ' || !pos_is_input(c, p - 1)))
            --p;
        f->epos = p < w ? (pos_is_input(c, p) ? p : next_input(p, +1)) : w;
        f->fresh = false;
        return;
    }
    case K_INS: f->insert = !f->insert; return;
    case K_SHIFT_F3:
        e = f->snap;
        f->epos = pos_is_input(c, 0) ? 0 : next_input(0, +1);
        f->fresh = true;
        return;
    case K_BKSP: {
        f->fresh = false;
        int q = -1;
        for (int i = std::min(f->epos, w) - 1; i >= 0; --i)
            if (pos_is_input(c, i)) {
                q = i;
                break;
            }
        if (q < 0)
            return;
        if (fixed) {
            e[static_cast<size_t>(q)] = ' ';
        } else {
            e.erase(static_cast<size_t>(q), 1);
            e.push_back(' ');
        }
        f->epos = q;
        return;
    }
    case K_DEL: {
        f->fresh = false;
        if (f->epos >= w)
            return;
        if (fixed)
            e[static_cast<size_t>(f->epos)] = ' ';
        else {
            e.erase(static_cast<size_t>(f->epos), 1);
            e.push_back(' ');
        }
        return;
    }
    default: break;
    }
    if (key < 0x20 || key > 0xFF || key == 0x7F)
        return;
    int pos = f->epos;
    if (pos >= w) {
        beep_refuse();
        return;
    }
    int b = accept_char(c, pos, static_cast<unsigned char>(key));
    if (b < 0) {
        if (c->type == Type::YesNo)
            error_show(validation_message(1, c).c_str(), true, false);
        else
            beep_refuse();
        return;
    }
    if (f->fresh) {
        // The first character typed on entry replaces the old text.
        for (int i = 0; i < w; ++i)
            if (pos_is_input(c, i))
                e[static_cast<size_t>(i)] = ' ';
        f->fresh = false;
    }
    if (!fixed && f->insert) {
        if (e[static_cast<size_t>(w - 1)] != ' ') {
            beep_refuse();
            return;
        }
        e.insert(static_cast<size_t>(pos), 1, static_cast<char>(b));
        e.resize(static_cast<size_t>(w));
    } else {
        e[static_cast<size_t>(pos)] = static_cast<char>(b);
    }
    f->epos = next_input(pos, +1);
}

// ---------------------------------------------------------------- the loop

Outcome after_handler(Form* f, int key, int* result)
{
    int na = f->next_action;
    if (na == AC_SAMEITEM) {
        f->next_action = AC_CONTINUE;
        f->pending = Pending{};
        return Outcome::Stay;
    }
    if (na == AC_EXIT || na == AC_QUIT) {
        f->last_key = key;
        Target here{f->cur, -1, -1};
        return leave(f, here, na, result);
    }
    f->next_action = AC_CONTINUE;
    if (f->pending.set) {
        f->last_key = key;
        Target t = pending_target(f);
        return leave(f, t, AC_CONTINUE, result);
    }
    return Outcome::Stay;
}

Outcome run_key_handler(Form* f, Hook h, int key, int* result)
{
    f->next_action = AC_CONTINUE;
    f->pending = Pending{};
    h(f);
    return after_handler(f, key, result);
}

Outcome press_button(Form* f, Field* b, int key, int* result)
{
    if (!b->action)
        return Outcome::Stay;
    return run_key_handler(f, b->action, key, result);
}

// Moves to the button (leaving the item the cursor is in) and presses it.
Outcome choose_button(Form* f, Field* b, int key, int* result)
{
    if (b->index != f->cur) {
        f->last_key = key;
        Outcome o = leave(f, Target{b->index}, AC_CONTINUE, result);
        if (o != Outcome::Moved || f->cur != b->index)
            return o;
    }
    return press_button(f, b, key, result);
}

Field* button_at(Form* f, int row, int col)
{
    for (auto& b : f->items) {
        if (b->kind != ItemKind::Button || !item_enterable(b.get()))
            continue;
        int c0 = window_screen_col(f->win, b->col);
        if (row == window_screen_row(f->win, b->row) && col >= c0 &&
            col < c0 + static_cast<int>(b->text.size()))
            return b.get();
    }
    return nullptr;
}

// The button whose label's first non-blank letter the key is, in either case.
Field* button_of_letter(Form* f, int key)
{
    if (key <= 0x20 || key > 0xFF)
        return nullptr;
    for (auto& b : f->items) {
        if (b->kind != ItemKind::Button || !item_enterable(b.get()))
            continue;
        size_t i = b->text.find_first_not_of(' ');
        if (i != std::string::npos && cp_equal_nocase(static_cast<unsigned char>(b->text[i]),
                                                      static_cast<unsigned char>(key)))
            return b.get();
    }
    return nullptr;
}

Outcome handle_key(Form* f, int key, int* result)
{
    if (is_nav_key(key) && error_is_shown())
        error_hide();
    Field* cell = current_cell(f);
    if (cell) {
        Hook h = field_event_get(key);
        if (h)
            return run_key_handler(f, h, key, result);
    }
    if (Hook h = form_event_get(f, key))
        return run_key_handler(f, h, key, result);
    if (f->cur < 0)
        return Outcome::Stay;
    if (is_click(key)) {
        Field* b = f->win ? button_at(f, click_row(key), click_col(key)) : nullptr;
        return b ? choose_button(f, b, key, result) : Outcome::Stay;
    }
    Field* it = item_at(f, f->cur);

    if (it->kind == ItemKind::Button) {
        if (key == K_ENTER || key == K_SPACE)
            return press_button(f, it, key, result);
        if (key == K_LEFT || key == K_UP || key == K_RIGHT || key == K_DOWN || key == K_TAB ||
            key == K_SHIFT_TAB) {
            bool fwd = key == K_RIGHT || key == K_DOWN || key == K_TAB;
            f->last_key = key;
            return leave(f, Target{next_item(f, f->cur, fwd ? +1 : -1)}, AC_CONTINUE, result);
        }
        Field* b = button_of_letter(f, key);
        return b ? choose_button(f, b, key, result) : Outcome::Stay;
    }
    if (it->kind == ItemKind::List) {
        int before = it->list_cur;
        switch (key) {
        case K_UP: it->list_cur = std::max(0, it->list_cur - 1); break;
        case K_DOWN: it->list_cur++; break;
        case K_PGUP: it->list_cur = std::max(0, it->list_cur - it->list_rows); break;
        case K_PGDN: it->list_cur += it->list_rows; break;
        case K_HOME: it->list_cur = 0; break;
        case K_END: it->list_cur = 1 << 30; break;
        case K_ENTER: {
            MemFile* mf = it->list_mf;
            std::string saved = mf && mf_current_section(mf) ? mf_current_section(mf) : "";
            if (mf && (it->list_section.empty() || mf_select(mf, it->list_section.c_str()) == 0) &&
                it->list_cur < mf_rows(mf) && it->list_buf && it->list_buf_size > 0) {
                const char* row = mf_row(mf, it->list_cur);
                std::snprintf(it->list_buf, it->list_buf_size, "%s", row ? row : "");
            }
            if (mf && !it->list_section.empty()) {
                if (!saved.empty())
                    mf_select(mf, saved.c_str());
                else
                    mf_clear_selection(mf);
            }
            f->last_key = key;
            return leave(f, Target{f->cur}, AC_EXIT, result);
        }
        case K_TAB:
        case K_SHIFT_TAB:
            f->last_key = key;
            return leave(f, Target{next_item(f, f->cur, key == K_TAB ? +1 : -1)}, AC_CONTINUE,
                         result);
        default: break;
        }
        if (it->list_cur != before)
            draw_item(f, it);
        return Outcome::Stay;
    }
    if (!cell)
        return Outcome::Stay;
    if (key == K_TAB || key == K_ENTER || key == K_SHIFT_TAB || key == K_UP || key == K_DOWN ||
        key == K_PGUP || key == K_PGDN) {
        f->last_key = key;
        return leave(f, nav_target(f, key), AC_CONTINUE, result);
    }
    edit_key(f, cell, key);
    draw_item(f, it);
    return Outcome::Stay;
}

}  // namespace

// ---------------------------------------------------------------- running

int form_process(Form* f, int start_item)
{
    if (!f) {
        set_error(KE_NOT_FOUND);
        return AC_QUIT;
    }
    if (!f->shown)
        form_show(f);
    g_stack.push_back(f);
    f->depth++;
    std::string saved_status = status_text() ? status_text() : "";
    int saved_cur = f->cur;
    f->next_action = AC_CONTINUE;
    f->changed = false;
    f->last_key = 0;
    f->cur = -1;
    for (auto& it : f->items)
        std::fill(it->row_changed.begin(), it->row_changed.end(), 0);
    int result = 0;
    bool ended = false;
    if (!f->status.empty())
        status_set(f->status.c_str());
    if (f->bf)
        f->bf(f);
    int first = start_item >= 0 ? start_item : f->start;
    if (f->pending.set)
        first = pending_target(f).item;
    Target t{first_enterable_from(f, first), -1, -1};
    if (f->pending.set)
        f->pending = Pending{};
    if (f->next_action == AC_EXIT || f->next_action == AC_QUIT) {
        result = f->next_action;
        if (f->ef)
            f->ef(f);
        ended = true;
    } else {
        enter(f, t, Level::Item);
    }
    while (!ended) {
        Outcome o = Outcome::Stay;
        if (f->pending.set) {
            Target pt = pending_target(f);
            o = leave(f, pt, AC_CONTINUE, &result);
        } else if (f->next_action == AC_EXIT || f->next_action == AC_QUIT) {
            o = leave(f, Target{f->cur}, f->next_action, &result);
        } else {
            place_cursor(f);
            int key;
            try {
                key = wait_event();
            } catch (...) {
                f->depth--;
                g_stack.pop_back();
                f->cur = saved_cur;
                throw;
            }
            o = handle_key(f, key, &result);
        }
        if (o == Outcome::Ended)
            ended = true;
    }
    if (error_is_shown())
        error_hide();
    f->depth--;
    g_stack.pop_back();
    int cur = f->cur;
    f->cur = -1;
    if (f->shown)
        draw_form(f);
    f->cur = cur;
    status_set(saved_status.c_str());
    cursor_show(false);
    return result;
}

int form_run(Form* f, int start_item)
{
    if (!f) {
        set_error(KE_NOT_FOUND);
        return AC_QUIT;
    }
    form_show(f);
    int r;
    try {
        r = form_process(f, start_item);
    } catch (...) {
        form_hide(f);
        throw;
    }
    form_hide(f);
    return r;
}

int form_run_at(Form* f, const char* name)
{
    Field* it = form_item(f, name);
    int i = it ? (it->kind == ItemKind::Column ? it->region->index : it->index) : -1;
    return form_run(f, i);
}

Form* form_current()
{
    return g_stack.empty() ? nullptr : g_stack.back();
}

void form_set_next_action(Form* f, int a)
{
    if (f)
        f->next_action = a;
}
int form_next_action(const Form* f)
{
    return f ? f->next_action : AC_CONTINUE;
}
bool form_is_quitting(const Form* f)
{
    return f && f->next_action == AC_QUIT;
}
int form_last_key(const Form* f)
{
    return f ? f->last_key : 0;
}
bool form_changed(const Form* f)
{
    if (!f)
        return false;
    if (f->changed)
        return true;
    return f->depth > 0 && f->cur >= 0 && f->edit != f->snap;
}
void form_set_changed(Form* f, bool c)
{
    if (f)
        f->changed = c;
}

int form_goto(Form* f, const char* name)
{
    Field* it = form_item(f, name);
    if (!it)
        return -1;
    form_goto_item(f, it);
    return 0;
}

void form_goto_item(Form* f, Field* it)
{
    if (!f || !it)
        return;
    int idx = it->kind == ItemKind::Column ? it->region->index : it->index;
    if (f->depth == 0) {
        f->start = idx;
        return;
    }
    f->pending = Pending{true, idx, false, 0, 0, 0};
    if (it->kind == ItemKind::Column) {
        f->pending.cell = true;
        f->pending.row = it->region->cur_row;
        f->pending.col = it->index;
    }
}

void form_goto_next(Form* f)
{
    if (f && f->depth > 0)
        f->pending = Pending{true, -1, false, 0, 0, +1};
}
void form_goto_prev(Form* f)
{
    if (f && f->depth > 0)
        f->pending = Pending{true, -1, false, 0, 0, -1};
}

// ---------------------------------------------------------------- event tables

namespace {
Hook form_default(int key)
{
    switch (key) {
    case K_F1: return form_key_help;
    case K_F10: return form_key_accept;
    case K_ESC: return form_key_quit;
    default: return nullptr;
    }
}
Hook field_default(int key)
{
    return key == K_F2 ? form_key_choice : nullptr;
}
}  // namespace

Hook form_event_get(const Form* f, int key)
{
    if (f) {
        auto it = f->events.find(key);
        if (it != f->events.end())
            return it->second;
    }
    return form_default(key);
}

Hook form_event_set(Form* f, int key, Hook h)
{
    Hook old = form_event_get(f, key);
    if (f)
        f->events[key] = h;
    return old;
}

Hook form_event_default(Form* f, int key)
{
    Hook old = form_event_get(f, key);
    if (f)
        f->events.erase(key);
    return old;
}

Hook field_event_get(int key)
{
    auto it = g_field_events.find(key);
    return it != g_field_events.end() ? it->second : field_default(key);
}

Hook field_event_set(int key, Hook h)
{
    Hook old = field_event_get(key);
    g_field_events[key] = h;
    return old;
}

Hook field_event_default(int key)
{
    Hook old = field_event_get(key);
    g_field_events.erase(key);
    return old;
}

// ---------------------------------------------------------------- kit handlers

namespace {
bool ask_yes(const char* text)
{
    int k = error_show(text, false, true);
    return k > 0 && k <= 0xFF &&
           cp_equal_nocase(static_cast<unsigned char>(k),
                           static_cast<unsigned char>(national().yes_letter));
}

// F10 and Esc: end the form with action, asking first when the form's option says so.
int end_form(Form* f, unsigned verify_option, int verify_text, int action)
{
    if (!f)
        return 1;
    if ((f->info.options & verify_option) && !ask_yes(general_text(verify_text)))
        return 1;
    f->next_action = action;
    return 1;
}
}  // namespace

int form_key_help(Form* f)
{
    Field* c = current_cell(f);
    Field* it = f && f->cur >= 0 ? item_at(f, f->cur) : nullptr;
    const char* key = nullptr;
    if (c && !c->help.empty())
        key = c->help.c_str();
    else if (it && !it->help.empty())
        key = it->help.c_str();
    bool region = it && it->kind == ItemKind::Region;
    help_for(key, f && !f->help.empty() ? f->help.c_str() : nullptr,
             region ? TXT_SCROLL_HELP : TXT_DATA_HELP);
    return 1;
}

int form_key_accept(Form* f)
{
    return end_form(f, FORM_VERIFY_EXIT, TXT_VERIFY_EXIT, AC_EXIT);
}

int form_key_quit(Form* f)
{
    return end_form(f, FORM_VERIFY_QUIT, TXT_VERIFY_QUIT, AC_QUIT);
}

int form_key_choice(Form* f)
{
    Field* c = current_cell(f);
    if (!c)
        return 1;
    int row = c->kind == ItemKind::Column ? c->region->cur_row : 0;
    const ChoiceRef* ref = cell_choice_ref(c, row);
    MemFile* mf = ref ? ref->mf : nullptr;
    std::string saved = mf && mf_current_section(mf) ? mf_current_section(mf) : "";
    if (!mf || ref->section.empty() || mf_select(mf, ref->section.c_str()) != 0 ||
        mf_rows(mf) == 0) {
        if (mf) {
            if (!saved.empty())
                mf_select(mf, saved.c_str());
            else
                mf_clear_selection(mf);
        }
        error_show(validation_message(9, c).c_str(), true, false);
        return 1;
    }
    int n = mf_rows(mf);
    int widest = 8;
    for (int i = 0; i < n; ++i)
        if (const char* s = mf_row(mf, i))
            widest = std::max(widest, static_cast<int>(std::strlen(s)));
    widest = std::min(widest, screen_cols() - 4);
    int shown = std::min(n, 10);
    int frow = cell_window_row(c, c->kind == ItemKind::Column ? c->region->cur_row : 0);
    int fcol = c->kind == ItemKind::Column ? c->region->col + c->col : c->col;
    int srow = window_screen_row(f->win, frow) + 1;
    int scol = window_screen_col(f->win, fcol);
    int h = shown + 2, w = widest + 2;
    if (srow + h > screen_rows() - 1)
        srow = std::max(0, window_screen_row(f->win, frow) - h);
    scol = std::clamp(scol, 0, std::max(0, screen_cols() - w));
    Window* win = window_new(srow, scol, h, w, role_attr(ROLE_POPUP), Border::Single);
    std::string old_status = status_text() ? status_text() : "";
    status_set(general_text(TXT_CHOICE_HINT));
    int cur = 0, top = 0;
    std::string chosen;
    bool ok = false;
    if (win) {
        window_show(win);
        for (;;) {
            if (cur < top)
                top = cur;
            if (cur >= top + shown)
                top = cur - shown + 1;
            for (int r = 0; r < shown; ++r) {
                const char* s = mf_row(mf, top + r);
                std::string t = s ? s : "";
                t.resize(static_cast<size_t>(widest), ' ');
                window_print_at(win, r, 0, t.c_str(),
                                top + r == cur ? role_attr(ROLE_HIGHLIGHT) : -1, widest);
            }
            int k = wait_key();
            if (k == K_UP)
                cur = std::max(0, cur - 1);
            else if (k == K_DOWN)
                cur = std::min(n - 1, cur + 1);
            else if (k == K_PGUP)
                cur = std::max(0, cur - shown);
            else if (k == K_PGDN)
                cur = std::min(n - 1, cur + shown);
            else if (k == K_HOME)
                cur = 0;
            else if (k == K_END)
                cur = n - 1;
            else if (k == K_ESC)
                break;
            else if (k == K_ENTER) {
                const char* s = mf_row(mf, cur);
                chosen = s ? s : "";
                ok = true;
                break;
            }
        }
        window_free(win);
    }
    status_set(old_status.c_str());
    if (!saved.empty())
        mf_select(mf, saved.c_str());
    else
        mf_clear_selection(mf);
    if (ok) {
        size_t end = chosen.find(' ');
        if (end != std::string::npos)
            chosen.resize(end);
        if (chosen.size() > static_cast<size_t>(c->width))
            chosen.resize(static_cast<size_t>(c->width));
        std::string& e = f->edit;
        e.assign(static_cast<size_t>(c->width), ' ');
        if (fixed_positions(c)) {
            size_t k = 0;
            for (int i = 0; i < c->width; ++i) {
                if (!pos_is_input(c, i))
                    e[static_cast<size_t>(i)] = c->pic.size() > static_cast<size_t>(i)
                                                    ? c->pic[static_cast<size_t>(i)]
                                                    : ' ';
                else if (k < chosen.size())
                    e[static_cast<size_t>(i)] = chosen[k++];
            }
        } else {
            e.replace(0, chosen.size(), chosen);
        }
        f->fresh = false;
        f->epos = 0;
        draw_item(f, c->kind == ItemKind::Column ? c->region : c);
    }
    return 1;
}

}  // namespace kit
