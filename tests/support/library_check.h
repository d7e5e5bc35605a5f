// What every program asks of its designer library, help file and choice
// file: each handler name bound by exact name and kind, and each name of the
// tables used; each help key and choice section present; each form above the
// message and status rows, within 80 columns, its keys on its status row.
// Failures are reported to the running test with file and line.
#pragma once
#include <string>
#include <vector>

#include "kit/names.h"

namespace tqtest {

struct LibraryCheck {
    std::string library;                        // the .dlb
    std::vector<const kit::NameEntry*> tables;  // tried in order for each name
    std::string help_file;
    std::string choice_file;         // empty: the program has none
    std::vector<std::string> forms;  // the forms and menus checked; unless the library
    std::vector<std::string> menus;  // is shared, every one of the library is listed
    bool shared_library = false;     // holds other programs' objects too (tq8.dlb)
    // Choice sections the program builds in memory instead of reading them.
    std::vector<std::string> memory_lists;
    // Help keys named in code (a menu bar built in code).
    std::vector<std::string> code_help_keys;
    // Every item and column the cursor enters names its own help key.
    bool every_input_has_help = false;
    // Forms whose fields each bring their own status text and which name
    // their keys on a text line inside the form instead.
    std::vector<std::string> keys_inside;
};

void check_library(const LibraryCheck& check);

}  // namespace tqtest
