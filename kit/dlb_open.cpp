// Opening designer-library files: read as UTF-8 (or CP437), parse, report.
#include <string>

#include "kit/charset.h"
#include "kit/dlb.h"
#include "kit/kit.h"

namespace kit {

namespace {
std::string g_error;
}

const std::string& library_error()
{
    return g_error;
}

namespace detail {
// The loaders report their binding errors the same way: the text kept, the
// error number set, and the text on the console once the kit runs.
void library_report(const std::string& text, int err)
{
    g_error = text;
    set_error(err);
    if (started()) {
        console_print(text.c_str());
        console_print("\n");
    }
}
}  // namespace detail

Library* open_library(const char* path)
{
    g_error.clear();
    std::string text;
    if (!path || !read_text_file(path, &text)) {
        detail::library_report(path ? file_fault() : "(null): cannot be read", KE_NOT_FOUND);
        return nullptr;
    }
    std::string error;
    Library* lib = library_parse(text.data(), text.size(), path, &error);
    if (!lib) {
        detail::library_report(error, KE_DEFINITION);
        return nullptr;
    }
    return lib;
}

}  // namespace kit
