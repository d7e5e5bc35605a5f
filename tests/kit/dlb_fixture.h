// Libraries parsed from text in the tests, closed when the pointer goes.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/dlb.h"

namespace kf {

struct LibDel {
    void operator()(kit::Library* l) const { kit::close_library(l); }
};
using LibPtr = std::unique_ptr<kit::Library, LibDel>;

// Null on a definition error, whose text goes to *err.
inline LibPtr parse_library(const std::string& text, const char* file, std::string* err = nullptr)
{
    std::string e;
    LibPtr lib(kit::library_parse(text.data(), text.size(), file, &e));
    if (err)
        *err = e;
    return lib;
}

// A library the test expects to parse.
inline LibPtr library_of(const std::string& text, const char* file)
{
    std::string err;
    LibPtr lib = parse_library(text, file, &err);
    EXPECT_TRUE(lib) << err;
    return lib;
}

}  // namespace kf
