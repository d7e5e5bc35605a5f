// The till's shop with the stored postings of the document tests (imported
// with tqdb from tests/till/print/fixtures), their document settings, and
// the printers LPT1 and PRN written to files of the shop directory.
#pragma once

#include "tests/support/golden.h"
#include "tests/till/till_fixture.h"
#include "tools/tqdb.h"

namespace tilltest {

inline int tqdb(std::initializer_list<const char*> args)
{
    std::vector<char*> argv{const_cast<char*>("tqdb")};
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    return tqdb_run(static_cast<int>(argv.size()) - 1, argv.data(), stdout, stderr);
}

// Keys in order; text parts are typed.
inline void play(std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        kit::test::type(p);
}

class StoredShop : public Shop {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Shop::SetUp());
        engine::close();
        ASSERT_EQ(tqdb({"import", "tq1db", TQ_TEST_DIR "/print/fixtures/tq1db.txt"}), 0);
        ASSERT_EQ(tqdb({"import", "tq7db", TQ_TEST_DIR "/print/fixtures/tq7db.txt"}), 0);
        tqtest::spit("tq14.cho", tqtest::slurp(TQ_TEST_DIR "/print/fixtures/tq14.cho"));
        ::setenv("TQ_LPT1", (dir_ + "/lpt1.out").c_str(), 1);
        ::setenv("TQ_PRN", (dir_ + "/prn.out").c_str(), 1);
        ASSERT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);
    }

    void TearDown() override
    {
        ::unsetenv("TQ_LPT1");
        ::unsetenv("TQ_PRN");
        Shop::TearDown();
    }

    std::string receipts() const { return file("lpt1.out"); }
    std::string invoices() const { return file("prn.out"); }
};

}  // namespace tilltest
