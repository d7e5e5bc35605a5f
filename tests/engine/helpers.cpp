#include "tests/engine/helpers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/admin.h"
#include "tests/engine/testdict.h"

namespace testdb {

CallbackLog& callback_log()
{
    static CallbackLog log;
    return log;
}

void install_callback()
{
    engine::set_error_callback([](int16_t status, const char* message) {
        callback_log().calls.emplace_back(status, message);
    });
}

TempDir::TempDir()
{
    char tmpl[] = "/tmp/tq-engine-XXXXXX";
    char* p = mkdtemp(tmpl);
    if (p)
        path_ = p;
    setenv("DBFPATH", path_.c_str(), 1);
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}

void register_test_dictionary()
{
    ASSERT_EQ(engine::register_dictionary(dictionary()), 0);
}

void make_databases(std::initializer_list<const char*> names)
{
    for (const char* n : names)
        ASSERT_EQ(engine::create_database(n, "testdb"), 0) << engine::last_message();
}

std::string check_all()
{
    std::string all;
    for (int i = 0; i < engine::open_count(); ++i) {
        std::string r;
        if (engine::check_database(i, &r) != 0)
            all += r.empty() ? engine::last_message() : r;
    }
    return all;
}

}  // namespace testdb
