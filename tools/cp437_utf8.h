// A small private CP437 <-> UTF-8 converter for tqdb's text files (the
// engine itself knows nothing of character sets). Bytes 0x01-0x1F and 0x7F
// are the CP437 glyphs, so every byte but NUL has a form.
#pragma once

#include <string>
#include <string_view>

namespace tqdb_cp437 {

std::string to_utf8(std::string_view cp437);

// False when `utf8` is not valid UTF-8 or holds a character that has no
// CP437 form (*bad then names it, e.g. "U+20AC").
bool from_utf8(std::string_view utf8, std::string* cp437, std::string* bad);

}  // namespace tqdb_cp437
