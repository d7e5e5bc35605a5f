// The status row names F2 only where F2 does something: the cell with the
// cursor has a choice list, or the program binds F2 for it.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "kit/form.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace tqtest {

// "" at a cell that keeps the promise, else the cell and the status text.
inline std::string f2_promise_fault()
{
    kit::Form* f = kit::form_current();
    kit::Field* c = f ? kit::form_current_cell(f) : nullptr;
    const char* s = kit::status_text();
    if (!c || !s || !std::strstr(s, "F2="))
        return "";
    if (kit::item_choice(c) != nullptr || kit::field_event_get(kit::K_F2) != kit::form_key_choice)
        return "";
    return std::string(kit::item_name(c)) + ": " + s;
}

// Queues the check at the running form's next waits, with a Tab after each.
inline void check_f2_promises(int tabs, std::vector<std::string>* faults,
                              std::vector<std::string>* cells)
{
    for (int i = 0; i < tabs; ++i) {
        kit::test::at_wait([faults, cells] {
            kit::Form* f = kit::form_current();
            kit::Field* c = f ? kit::form_current_cell(f) : nullptr;
            cells->push_back(c ? kit::item_name(c) : "");
            std::string fault = f2_promise_fault();
            if (!fault.empty())
                faults->push_back(fault);
        });
        kit::test::key(kit::K_TAB);
    }
}

}  // namespace tqtest
