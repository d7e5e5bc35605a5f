// A scratch shop directory and the headless kit for the page engine's tests.
#pragma once
#include "common/siv.h"
#include "common/printer.h"
#include "common/views.h"

#include "tests/support/scratch_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace page_test {

using tqtest::slurp;
using tqtest::spit;

inline bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

class ShopDir : public tqtest::ScratchScreen {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(make_dir("tq_page"));
        ASSERT_NO_FATAL_FAILURE(enter_dir());
        for (const char* v : {"TQ_PRN", "TQ_LPT1", "TQ_LPT2", "TQ_COM1", "TQ_COM2"})
            unsetenv(v);
        start_screen(false);
        siv_reset();
    }
    void TearDown() override
    {
        siv_reset();
        set_printer_status_provider(nullptr);
        kit::test::stop();
    }

    // A layout with nothing but a row and page length.
    static void plain_layout(short row, short page, const char* file)
    {
        siv_prms.row_length = row;
        siv_prms.page_length = page;
        std::strcpy(siv_prms.file_name, file);
    }
    static short call(short code, const char* line = "", char kind = 'L')
    {
        siv_prms.function_code = code;
        return _p_siv1(line, kind);
    }
};

}  // namespace page_test
