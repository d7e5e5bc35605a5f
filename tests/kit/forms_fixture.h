// Shared set-up of the form tests: a headless kit with national settings
// like the shop's, and a trace of handler calls.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/config.h"
#include "kit/form.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/picture.h"
#include "kit/window.h"

namespace kf {

inline std::vector<std::string> trace;

inline void national_like_shop()
{
    kit::set_date_picture("DD.MM.YYYY");
    kit::set_time_picture("HH:MM");
    kit::set_decimal_char(',');
    kit::set_thousands_char('.');
    kit::set_yes_no_letters('k', 'e');
    const int align[] = {1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 2};
    for (int i = 0; i < kit::k_type_count; ++i)
        kit::set_type_alignment(static_cast<kit::Type>(i), align[i]);
}

struct FormTest : ::testing::Test {
    void SetUp() override
    {
        kit::test::start_headless();
        kit::test::throw_on_terminate();
        kit::national_reset();
        national_like_shop();
        trace.clear();
    }
    void TearDown() override
    {
        for (int k : {kit::K_F2, kit::K_SHIFT_F2, kit::K_CTRL_F2, kit::K_F5})
            kit::field_event_default(k);
        kit::test::stop();
        kit::national_reset();
    }
};

// A field or display on data (a value of the given type and size in bytes).
inline kit::FieldDesc field_desc(const char* name, int row, int col, void* data, kit::Type type,
                                 size_t size, const char* pic = nullptr, unsigned options = 0)
{
    kit::FieldDesc s;
    s.name = name;
    s.row = row;
    s.col = col;
    s.data = data;
    s.type = type;
    s.size = size;
    s.pic = pic;
    s.options = options;
    return s;
}

inline std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v) {
        if (!s.empty())
            s += ' ';
        s += x;
    }
    return s;
}

}  // namespace kf

// Handlers that only record their call.
#define KF_HOOK(name)               \
    inline int name(kit::Form*)     \
    {                               \
        kf::trace.push_back(#name); \
        return 1;                   \
    }
#define KF_VAL(name)                                \
    inline int name(char*, kit::Field*, kit::Form*) \
    {                                               \
        kf::trace.push_back(#name);                 \
        return 1;                                   \
    }
