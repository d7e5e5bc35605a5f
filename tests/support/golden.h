// Golden files: what a test saw against the file kept in the test folder's
// golden/. TQ_UPDATE_GOLDEN=1 writes what was seen instead; read the diff
// before committing it. One switch for screens, printouts, logs and lists.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "kit/charset.h"
#include "kit/headless.h"

namespace tqtest {

inline bool updating_goldens()
{
    const char* u = std::getenv("TQ_UPDATE_GOLDEN");
    return u != nullptr && *u == '1';
}

// Compares SEEN with the file DIR/golden/NAME byte for byte (DIR is the test
// folder, TQ_TEST_DIR by default).
inline ::testing::AssertionResult matches_golden(const std::string& name, const std::string& seen,
                                                 const std::string& dir = TQ_TEST_DIR)
{
    std::string path = dir + "/golden/" + name;
    if (updating_goldens()) {
        std::ofstream(path, std::ios::binary) << seen;
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure()
               << "no golden file " << path << " (TQ_UPDATE_GOLDEN=1 writes it)";
    std::ostringstream want;
    want << in.rdbuf();
    if (want.str() == seen)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from " << path << "\n--- seen:\n" << seen;
}

// The headless screen as text: its rows in UTF-8, then each cell's attribute
// as one letter with their legend, so that a field moved by one column or a
// colour changed both show.
inline std::string screen_with_attributes()
{
    std::string out = kit::test::dump_utf8();
    int rows = 0;
    for (char c : out)
        rows += c == '\n';
    std::map<unsigned char, char> letter;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 80; ++c)
            letter.emplace(kit::test::cell(r, c).attr, 0);
    char next = 'a';
    std::string legend = "--- attributes:";
    for (auto& [attr, l] : letter) {
        l = next++;
        char item[16];
        std::snprintf(item, sizeof item, " %c=%02X", l, attr);
        legend += item;
    }
    out += legend + "\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 80; ++c)
            out += letter[kit::test::cell(r, c).attr];
        out += '\n';
    }
    return out;
}

// The screen as it is now against golden/NAME.
inline ::testing::AssertionResult screen_matches_golden(const std::string& name,
                                                        const std::string& dir = TQ_TEST_DIR)
{
    return matches_golden(name, screen_with_attributes(), dir);
}

}  // namespace tqtest
