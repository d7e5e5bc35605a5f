// A shop directory with the document tests' databases (made with tqdb from
// fixtures/), their settings, the headless kit, and the printers LPT1 and
// PRN written to files of the directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "databases/shopparams.h"
#include "engine/db.h"
#include "kit/memfile.h"
#include "kit/window.h"
#include "databases/tq7db.h"
#include "databases/tq5db.h"
#include "till/print/docsettings.h"
#include "till/print/print_documents.h"
#include "till/print/print_state.h"
#include "databases/tq1db.h"
#include "databases/tq1db_access.h"
#include "tools/tqdb.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_screen.h"

namespace print_test {

using tqtest::slurp;
using tqtest::spit;

// A UTF-8 text as bytes (the sources' plain literals are CP437).
inline std::string utf8(const char8_t* s)
{
    return reinterpret_cast<const char*>(s);
}

inline int tqdb(std::initializer_list<const char*> args)
{
    std::vector<char*> argv{const_cast<char*>("tqdb")};
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    return tqdb_run(static_cast<int>(argv.size()) - 1, argv.data(), stdout, stderr);
}

// Keys in the script are answered in order; what waited is recorded.
struct Shown {
    std::string error, message;
};

class Shop : public tqtest::ScratchScreen {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(make_dir("tq_print"));
        ASSERT_NO_FATAL_FAILURE(enter_dir());
        ::setenv("DBFPATH", dir_.c_str(), 1);
        for (const char* v : {"TQ_LPT2", "TQ_COM1", "TQ_COM2"})
            ::unsetenv(v);
        ::setenv("TQ_LPT1", (dir_ + "/lpt1.out").c_str(), 1);
        ::setenv("TQ_PRN", (dir_ + "/prn.out").c_str(), 1);

        ASSERT_EQ(register_tq1db(), 0);
        ASSERT_EQ(register_tq5db(), 0);
        ASSERT_EQ(register_tq7db(), 0);
        ASSERT_EQ(tqdb({"init", "tq1db", "tq5db", "tq7db"}), 0);
        ASSERT_EQ(tqdb({"import", "tq1db", TQ_TEST_DIR "/fixtures/tq1db.txt"}), 0);
        ASSERT_EQ(tqdb({"import", "tq7db", TQ_TEST_DIR "/fixtures/tq7db.txt"}), 0);

        start_screen();

        ASSERT_EQ(read_shop_params('0', &shop_, &defaults_), 0);
        ASSERT_GT(build_sellers_list(&sellers_, 10), 0);
        ASSERT_GT(build_paymethod_lists(&methods_, &groups_, "", 30), 0);
        ASSERT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);

        use_settings(slurp(TQ_TEST_DIR "/fixtures/tq14.cho"));
        print_shop_data data;
        data.shop = &shop_;
        data.defaults = &defaults_;
        data.sellers = sellers_;
        data.methods = methods_;
        set_print_shop_data(data);
        std::memset(static_cast<void*>(&sale_header_buffer), 0, sizeof sale_header_buffer);
    }

    void TearDown() override
    {
        // PRINT_KEEP=dir keeps what the printers got, for a look by eye.
        if (const char* keep = std::getenv("PRINT_KEEP"); keep != nullptr && *keep != '\0') {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            for (const char* out : {"lpt1.out", "prn.out"})
                if (std::filesystem::exists(out))
                    std::filesystem::copy_file(out, std::string(keep) + "/" + name + "." + out,
                                               std::filesystem::copy_options::overwrite_existing);
        }
        engine::close();
        free_document_settings();
        set_print_shop_data(print_shop_data{});
        for (kit::MemFile* mf : {sellers_, methods_, groups_})
            kit::mf_free(mf);
        stop_screen();
        for (const char* v : {"DBFPATH", "TQ_LPT1", "TQ_PRN"})
            ::unsetenv(v);
    }

    // Loads document settings from text (UTF-8, as the shop writes them).
    void use_settings(const std::string& text)
    {
        spit("tq14.cho", text);
        ASSERT_GE(load_document_settings("tq14.cho"), 0);
    }
    // The fixture's settings with one row replaced (old row text -> new).
    void change_setting(const std::string& from, const std::string& to)
    {
        std::string s = slurp(TQ_TEST_DIR "/fixtures/tq14.cho");
        size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        use_settings(s);
    }

    static int32_t address_of(int32_t voucher)
    {
        myy h{};
        int32_t dba = 0;
        dd_find_myynti_kassa1db(voucher, &h, &dba, tq1db::DB_KASSA);
        return dba;
    }

    // The next wait for a key is answered with key; what it showed is kept.
    void answer(int key)
    {
        kit::test::at_wait([this] {
            shown_.push_back({kit::error_is_shown() ? kit::error_text() : "",
                              kit::message_is_shown() ? kit::message_text() : ""});
        });
        kit::test::key(key);
    }

    std::string receipts() const { return slurp(dir_ + "/lpt1.out"); }
    std::string invoices() const { return slurp(dir_ + "/prn.out"); }

    shop_text_block shop_{};
    defaults_block defaults_{};
    kit::MemFile* sellers_ = nullptr;
    kit::MemFile* methods_ = nullptr;
    kit::MemFile* groups_ = nullptr;
    std::vector<Shown> shown_;
};

// Compares a printed document with its golden file byte for byte.
inline void expect_golden(const std::string& printed, const char* name)
{
    EXPECT_TRUE(tqtest::matches_golden(name, printed));
}

inline int count_of(const std::string& s, const std::string& what)
{
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace print_test
