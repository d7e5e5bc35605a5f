// Help windows over sections of the help file.
#pragma once

namespace kit {

// Shows the first of the help keys (sections of the help file) that exists, in
// a bordered window; Up/Down/PgUp/PgDn scroll, Enter or Esc leave (texts 5
// and 6 on the status row).  Null keys are skipped.  When no key exists (or no
// help file), shows text 2 in the error window and waits for a key.
// Returns 0 when a section was shown, -1 when not.
int help_show(const char* key1, const char* key2 = nullptr, const char* key3 = nullptr);

// Help for a menu item, form item etc.: the item's key, else the owner's, else
// the general section of text general_text_no (10 data, 11 scroll, 12 menu).
int help_for(const char* item_key, const char* owner_key, int general_text_no);

}  // namespace kit
