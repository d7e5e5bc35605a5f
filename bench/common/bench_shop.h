// A scratch shop directory for a benchmark run: made once with the named
// files of data/, made the working directory and DBFPATH, removed at exit.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/db.h"

namespace benchshop {

inline std::string& dir()
{
    static std::string d;
    return d;
}

inline void remove_dir()
{
    engine::close();
    std::error_code ec;
    if (!dir().empty())
        std::filesystem::remove_all(dir(), ec);
}

// false when it was made already (the caller then fills nothing).
inline bool make(const char* prefix, std::initializer_list<const char*> files)
{
    if (!dir().empty())
        return false;
    std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr)
        std::abort();
    dir() = tmpl;
    std::atexit(remove_dir);
    for (const char* f : files) {
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(TQ_DATA_DIR) / f,
                                   std::filesystem::path(dir()) / f, ec);
    }
    if (::chdir(dir().c_str()) != 0)
        std::abort();
    ::setenv("DBFPATH", dir().c_str(), 1);
    return true;
}

// A record text, cut to its field and NUL-terminated.
inline void set_text(char* dst, size_t size, const char* src)
{
    std::memset(dst, 0, size);
    std::memcpy(dst, src, strnlen(src, size - 1));
}

}  // namespace benchshop
