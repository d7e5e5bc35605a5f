#include "kit/menu.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "kit/charset.h"
#include "kit/config.h"
#include "kit/help.h"
#include "kit/kit.h"
#include "kit/window.h"

namespace kit {

struct MenuItem {
    std::string label, desc, help;
    MenuAction action = nullptr;
    Menu* submenu = nullptr;
    int column = -1;
    int mark_pos = -1;
    int mark_attr = -1;
    int x = 0;  // bar: column inside the window
};

struct Menu {
    std::string name;
    MenuKind kind = MenuKind::Popup;
    int row = 0, col = 0, width = 0, attr = 1;
    Border border = Border::Single;
    std::string title, help;
    bool shadow = false;
    bool esc_leaves = false;
    std::vector<MenuItem> items;
    int current = 0;
    unsigned options = 0;
    Window* win = nullptr;  // while open
};

namespace {

std::vector<Menu*>& active_levels()
{
    static std::vector<Menu*> v;
    return v;
}

int mark_index(const MenuItem& it)
{
    if (it.mark_pos >= 0 && it.mark_pos < static_cast<int>(it.label.size()))
        return it.mark_pos;
    for (std::size_t i = 0; i < it.label.size(); ++i) {
        if (it.label[i] != ' ')
            return static_cast<int>(i);
    }
    return -1;
}

void layout_bar(Menu* m)
{
    int x = 1;
    for (auto& it : m->items) {
        it.x = it.column >= 0 ? it.column : x;
        x = it.x + static_cast<int>(it.label.size()) + 2;
    }
}

void open_level(Menu* m, const Menu* parent)
{
    int off = m->border == Border::None ? 0 : 2;
    int row = m->row, col = m->col, h, w;
    if (m->kind == MenuKind::Bar) {
        layout_bar(m);
        h = 1 + off;
        w = m->width > 0 ? m->width : screen_cols() - std::max(0, col);
    } else {
        int widest = 0;
        for (auto& it : m->items)
            widest = std::max(widest, static_cast<int>(it.label.size()));
        h = std::max(1, static_cast<int>(m->items.size())) + off;
        w = m->width > 0 ? m->width : widest + 2 + off;
        if (!m->title.empty())
            w = std::max(w, static_cast<int>(m->title.size()) + 2);
    }
    if ((row < 0 || col < 0) && parent && parent->win) {
        // Placed by the parent: under a bar item, beside a pop-up item.
        const MenuItem& pit = parent->items[parent->current];
        if (parent->kind == MenuKind::Bar) {
            row = window_screen_row(parent->win, 0) + 1 + (parent->border == Border::None ? 0 : 1);
            col = window_screen_col(parent->win, pit.x) - 1;
        } else {
            row = window_screen_row(parent->win, parent->current);
            col = window_col(parent->win) + 3;
        }
    }
    row = std::clamp(row, 0, std::max(0, screen_rows() - h));
    col = std::clamp(col, 0, std::max(0, screen_cols() - w));
    m->win = window_new(row, col, h, w, m->attr, m->border,
                        m->title.empty() ? nullptr : m->title.c_str(), m->shadow);
    if (m->win)
        window_show(m->win);
}

void close_level(Menu* m)
{
    window_free(m->win);
    m->win = nullptr;
}

void draw(Menu* m)
{
    Window* w = m->win;
    if (!w)
        return;
    if (!window_is_shown(w))
        window_show(w);
    window_clear(w);
    int hl = role_attr(ROLE_HIGHLIGHT);
    for (int i = 0; i < static_cast<int>(m->items.size()); ++i) {
        const MenuItem& it = m->items[i];
        bool cur = i == m->current;
        int r = m->kind == MenuKind::Bar ? 0 : i;
        int c = m->kind == MenuKind::Bar ? it.x : 0;
        int len = static_cast<int>(it.label.size());
        if (m->kind == MenuKind::Popup) {
            window_fill(w, r, 0, window_cols(w), ' ', cur ? hl : m->attr);
            c = 1;
        }
        window_print_at(w, r, c, it.label.c_str(), cur ? hl : m->attr, len);
        int mi = mark_index(it);
        if (!cur && mi >= 0) {
            window_set_cell_attr(w, r, c + mi, 1,
                                 it.mark_attr >= 0 ? it.mark_attr : role_attr(ROLE_MARK));
        }
        if (cur)
            window_place_cursor(w, r, c);
    }
}

void set_desc(Menu* m)
{
    if (m->items.empty())
        return;
    status_set(m->items[m->current].desc.c_str());
}

int letter_item(const Menu* m, int key)
{
    if (key <= 0 || key > 0xFF)
        return -1;
    unsigned char up = cp_upper(static_cast<unsigned char>(key));
    for (int i = 0; i < static_cast<int>(m->items.size()); ++i) {
        if (menu_item_letter(m, i) == up)
            return i;
    }
    return -1;
}

void free_rec(Menu* m, std::vector<Menu*>& seen)
{
    if (!m || std::find(seen.begin(), seen.end(), m) != seen.end())
        return;
    seen.push_back(m);
    for (auto& it : m->items)
        free_rec(it.submenu, seen);
    close_level(m);
    delete m;
}

}  // namespace

Menu* menu_new(const MenuDesc& info)
{
    auto* m = new (std::nothrow) Menu;
    if (!m) {
        set_error(KE_MEMORY);
        return nullptr;
    }
    m->name = info.name ? info.name : "";
    m->kind = info.kind;
    m->row = info.row;
    m->col = info.col;
    m->width = info.width;
    m->attr = info.attr < 0 ? role_attr(ROLE_WINDOW) : info.attr;
    m->border = info.border;
    m->title = info.title ? info.title : "";
    m->help = info.help ? info.help : "";
    m->shadow = info.shadow;
    m->esc_leaves = info.esc_leaves;
    reset_error();
    return m;
}

Menu* menu_new(const char* name, MenuKind kind, int row, int col, int width, int attr,
               Border border, const char* title)
{
    return menu_new(MenuDesc{.name = name,
                             .kind = kind,
                             .row = row,
                             .col = col,
                             .width = width,
                             .attr = attr,
                             .border = border,
                             .title = title});
}

void menu_free(Menu* m)
{
    std::vector<Menu*> seen;
    free_rec(m, seen);
}

int menu_add_item(Menu* m, const MenuItemDesc& info)
{
    if (!m)
        return -1;
    MenuItem it;
    it.label = info.label ? info.label : "";
    it.desc = info.desc ? info.desc : "";
    it.help = info.help ? info.help : "";
    it.action = info.action;
    it.submenu = info.submenu;
    it.column = info.column;
    it.mark_pos = info.mark_pos;
    it.mark_attr = info.mark_attr;
    try {
        m->items.push_back(std::move(it));
    } catch (const std::bad_alloc&) {
        set_error(KE_MEMORY);
        return -1;
    }
    return static_cast<int>(m->items.size()) - 1;
}

int menu_add_item(Menu* m, const char* label, MenuAction action, const char* desc, const char* help)
{
    return menu_add_item(
        m, MenuItemDesc{.label = label, .desc = desc, .help = help, .action = action});
}

int menu_add_submenu(Menu* m, const char* label, Menu* submenu, const char* desc, const char* help)
{
    return menu_add_item(
        m, MenuItemDesc{.label = label, .desc = desc, .help = help, .submenu = submenu});
}

void menu_set_action(Menu* m, int item, MenuAction action)
{
    if (m && item >= 0 && item < static_cast<int>(m->items.size()))
        m->items[item].action = action;
}
void menu_set_submenu(Menu* m, int item, Menu* submenu)
{
    if (m && item >= 0 && item < static_cast<int>(m->items.size()))
        m->items[item].submenu = submenu;
}

int menu_item_count(const Menu* m)
{
    return m ? static_cast<int>(m->items.size()) : 0;
}
const char* menu_name(const Menu* m)
{
    return m ? m->name.c_str() : "";
}
const char* menu_item_label(const Menu* m, int item)
{
    return (m && item >= 0 && item < menu_item_count(m)) ? m->items[item].label.c_str() : "";
}
MenuAction menu_item_action(const Menu* m, int item)
{
    return (m && item >= 0 && item < menu_item_count(m)) ? m->items[item].action : nullptr;
}
Menu* menu_item_submenu(const Menu* m, int item)
{
    return (m && item >= 0 && item < menu_item_count(m)) ? m->items[item].submenu : nullptr;
}
unsigned char menu_item_letter(const Menu* m, int item)
{
    if (!m || item < 0 || item >= menu_item_count(m))
        return 0;
    const MenuItem& it = m->items[item];
    int i = mark_index(it);
    return i < 0 ? 0 : cp_upper(static_cast<unsigned char>(it.label[i]));
}
int menu_current_item(const Menu* m)
{
    return m ? m->current : -1;
}

void menu_set_options(Menu* m, unsigned options)
{
    if (m)
        m->options |= options;
}
void menu_clear_options(Menu* m, unsigned options)
{
    if (m)
        m->options &= ~options;
}
unsigned menu_options(const Menu* m)
{
    return m ? m->options : 0;
}

int menu_run(Menu* top, int start_item)
{
    if (!top || top->items.empty())
        return -2;
    std::string old_status = status_text();
    std::vector<Menu*> levels{top};
    auto& active = active_levels();
    std::size_t active_base = active.size();
    top->current = std::clamp(start_item, 0, static_cast<int>(top->items.size()) - 1);
    open_level(top, nullptr);
    active.push_back(top);

    auto close_to = [&](std::size_t depth) {
        while (levels.size() > depth) {
            close_level(levels.back());
            levels.pop_back();
            active.pop_back();
        }
    };
    auto open_sub = [&](Menu* sub) {
        if (!sub || sub->items.empty())
            return;
        sub->current = 0;
        open_level(sub, levels.back());
        levels.push_back(sub);
        active.push_back(sub);
    };

    // Also when a key wait throws (tests) or an action does: no menu stays open.
    struct Cleanup {
        std::function<void()> f;
        ~Cleanup() { f(); }
    } cleanup{[&] {
        close_to(0);
        active.resize(active_base);
        status_set(old_status.c_str());
    }};

    int result = -2;
    for (;;) {
        Menu* m = levels.back();
        for (Menu* l : levels) {
            if (l->win && !window_is_shown(l->win))
                window_show(l->win);
        }
        for (Menu* l : levels)
            draw(l);
        set_desc(m);
        status_show(true);
        int k = wait_key();
        if (error_is_shown())
            error_hide();  // a message an action left goes with the next key
        int n = static_cast<int>(m->items.size());
        bool bar = m->kind == MenuKind::Bar;
        Menu* parent = levels.size() > 1 ? levels[levels.size() - 2] : nullptr;
        int chosen = -1;
        if ((bar && k == K_LEFT) || (!bar && k == K_UP)) {
            m->current = (m->current + n - 1) % n;
        } else if ((bar && k == K_RIGHT) || (!bar && k == K_DOWN)) {
            m->current = (m->current + 1) % n;
        } else if (k == K_HOME) {
            m->current = 0;
        } else if (k == K_END) {
            m->current = n - 1;
        } else if (!bar && parent && parent->kind == MenuKind::Bar &&
                   (k == K_LEFT || k == K_RIGHT)) {
            // Sideways in a pull-down: the neighbour of the bar item.
            close_to(levels.size() - 1);
            int pn = static_cast<int>(parent->items.size());
            parent->current = (parent->current + (k == K_LEFT ? pn - 1 : 1)) % pn;
            if (Menu* sub = parent->items[parent->current].submenu)
                open_sub(sub);
        } else if (k == K_ESC) {
            if (levels.size() > 1) {
                close_to(levels.size() - 1);
            } else if (m->esc_leaves) {
                result = 0;
                break;
            }
        } else if (k == K_F1) {
            help_for(m->items[m->current].help.c_str(), m->help.c_str(), TXT_MENU_HELP);
        } else if (k == K_ENTER || (bar && k == K_DOWN)) {
            chosen = m->current;
        } else {
            chosen = letter_item(m, k);
        }
        if (chosen < 0)
            continue;
        if (bar && k == K_DOWN && !m->items[chosen].submenu)
            continue;
        if (m->current != chosen) {
            // Chosen by its letter: the entry and its description are current
            // while its action or submenu runs.
            m->current = chosen;
            draw(m);
            set_desc(m);
        }
        MenuItem& it = m->items[chosen];
        if (it.submenu) {
            open_sub(it.submenu);
            continue;
        }
        if (!it.action)
            continue;
        int r = it.action(m);
        // The action may have run anything; our levels are still the active ones.
        active.resize(active_base);
        active.insert(active.end(), levels.begin(), levels.end());
        if (r == -2) {
            result = -2;
            break;
        }
        if (r == -1) {
            close_to(1);
        } else if (r > 0) {
            std::size_t closable = levels.size() - 1;
            close_to(levels.size() - std::min<std::size_t>(closable, static_cast<std::size_t>(r)));
        }
    }
    return result;
}

void menu_desc_print(const char* text)
{
    status_set(text);
    status_show(true);
}

void menu_desc_restore()
{
    if (Menu* m = menu_active())
        set_desc(m);
    status_show(true);
}

Menu* menu_active()
{
    auto& a = active_levels();
    return a.empty() ? nullptr : a.back();
}

}  // namespace kit
