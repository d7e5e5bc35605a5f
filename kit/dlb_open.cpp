// Opening designer-library files: read as UTF-8 (or CP437), parse, report.
#include <string>

#include "kit/charset.h"
#include "kit/dlb.h"
#include "kit/kit.h"

namespace kit {

namespace {
std::string g_error;
}

const std::string& library_error() { return g_error; }

namespace detail {
// The loaders report their binding errors through the same text.
void set_library_error(const std::string& text) { g_error = text; }
}  // namespace detail

Library* open_library(const char* path) {
    g_error.clear();
    std::string text;
    if (!path || !read_text_file(path, &text)) {
        g_error = std::string(path ? path : "(null)") + ": cannot be read";
        set_error(KE_NOT_FOUND);
        return nullptr;
    }
    Library* lib = library_parse(text.data(), text.size(), path, &g_error);
    if (!lib) {
        set_error(KE_DEFINITION);
        if (started()) {
            console_print(g_error.c_str());
            console_print("\n");
        }
        return nullptr;
    }
    return lib;
}

}  // namespace kit
