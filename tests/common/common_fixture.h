// What the tests of the common library share: a scratch directory and
// pieces of the headless screen.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "kit/headless.h"
#include "tests/support/scratch_dir.h"

// Columns [col, col + n) of a screen row.
inline std::string cut(int row, int col, int n)
{
    return kit::test::row(row).substr(static_cast<size_t>(col), static_cast<size_t>(n));
}

inline std::string pad(const std::string& s, size_t n)
{
    std::string r = s;
    r.resize(n, ' ');
    return r;
}
