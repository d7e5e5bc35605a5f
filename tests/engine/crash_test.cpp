// Atomicity and durability: a child process posts transactions over two
// databases in a loop and is killed with SIGKILL at random moments (or, in
// the shop file, the moment a checkpoint starts writing the file). After
// each kill the databases check clean and every posting is wholly there or
// wholly absent; over files of their own no super-journal is left.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "engine/admin.h"
#include "engine/db.h"
#include "tests/engine/helpers.h"
#include "tests/engine/testdict.h"

using namespace testdb;

namespace {

// verify() demands exactly this many lines under a header, so a posting cut short between two
// lines shows up as a wrong count.
constexpr int LINES = 3;

// One posting: a header with its lines in database 0 (sets DAY_HEAD,
// HEAD_LINE, DAY_LINE), the stock count raised and a total stored in
// database 1. Returns false on any failure.
bool post(int32_t number)
{
    if (engine::tx_begin("post") != 0)
        return false;
    int32_t day = 1;
    bool ok = engine::keyfind(DAY_KEY, &day, 0) == 0 && engine::setor(DAY_HEAD, 0) == 0 &&
              engine::setor(DAY_LINE, 0) == 0;
    head_rec h{};
    h.number = number;
    h.total = number * 10;
    ok = ok && engine::fillnew(HEAD, &h, 0) == 0 && engine::connect(DAY_HEAD, 0) == 0 &&
         engine::setor(HEAD_LINE, 0) == 0;
    for (int i = 0; ok && i < LINES; ++i) {
        line_rec l{};
        std::snprintf(l.code, sizeof l.code, "%d", i);
        std::strcpy(l.seller, "1");
        l.qty = number;
        ok = engine::fillnew(LINE, &l, 0) == 0 && engine::connect(HEAD_LINE, 0) == 0 &&
             engine::connect(DAY_LINE, 0) == 0;
    }
    ok = ok && engine::keyfind(PROD_CODE, "STOCK", 1) == 0;
    int32_t stock = 0;
    ok = ok && engine::crread(PROD_STOCK, &stock, 1) == 0;
    stock += 1;
    ok = ok && engine::crwrite(PROD_STOCK, &stock, 1) == 0;
    total_rec t{};
    t.date = number;
    std::strcpy(t.seller, "9");
    ok = ok && engine::fillnew(TOTAL, &t, 1) == 0;
    bool committed = false;
    if (!ok)
        engine::tx_mark_failed();
    return engine::tx_end(&committed) == 0 && committed;
}

// Verifies the two databases; returns the number of postings found.
int verify(std::string* fault)
{
    int heads = 0;
    std::vector<bool> seen;
    int32_t day = 1;
    if (engine::keyfind(DAY_KEY, &day, 0) != 0 || engine::setor(DAY_HEAD, 0) != 0) {
        *fault = "no day";
        return -1;
    }
    for (int16_t s = engine::findfm(DAY_HEAD, 0); s == 0; s = engine::findnm(DAY_HEAD, 0)) {
        head_rec h;
        engine::recread(&h, 0);
        ++heads;
        if (h.number != heads)
            *fault += "header " + std::to_string(h.number) + " out of turn\n";
        engine::setor(HEAD_LINE, 0);
        int lines = 0;
        for (int16_t t = engine::findfm(HEAD_LINE, 0); t == 0; t = engine::findnm(HEAD_LINE, 0))
            ++lines;
        if (lines != LINES)
            *fault +=
                "header " + std::to_string(h.number) + " has " + std::to_string(lines) + " lines\n";
    }
    if (engine::keyfind(PROD_CODE, "STOCK", 1) != 0)
        *fault += "no stock record\n";
    int32_t stock = -1;
    engine::crread(PROD_STOCK, &stock, 1);
    if (stock != heads)
        *fault +=
            "stock " + std::to_string(stock) + " for " + std::to_string(heads) + " postings\n";
    int totals = 0;
    for (int16_t s = engine::keyfirst(TOTAL_DATE, 1); s == 0; s = engine::keynext(TOTAL_DATE, 1))
        ++totals;
    if (totals != heads)
        *fault += std::to_string(totals) + " totals for " + std::to_string(heads) + " postings\n";
    std::string r = check_all();
    *fault += r;
    return heads;
}

enum class Layout { Shop, ShopCheckpoint, OwnFiles };

// Nanoseconds of the last change of a file; 0 when it is missing.
long long changed_at(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

// Waits until the shop file is written: in write-ahead-log mode only a
// checkpoint writes it. At most about two seconds.
void wait_for_checkpoint()
{
    long long was = changed_at(engine::shop_path());
    for (int i = 0; i < 20000 && changed_at(engine::shop_path()) == was; ++i)
        usleep(100);
}

std::vector<std::string> super_journals(const std::string& dir)
{
    std::vector<std::string> found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strstr(e->d_name, "-mj"))
                found.push_back(e->d_name);
        closedir(d);
    }
    return found;
}

class Crash : public ::testing::TestWithParam<Layout> {};

TEST_P(Crash, KilledPostingsAreWhollyPresentOrAbsent)
{
    Layout layout = GetParam();
    register_test_dictionary();
    TempDir dir;
    for (const char* n : {"ta", "tb"})
        ASSERT_EQ(engine::create_database(n, "testdb", layout == Layout::OwnFiles), 0);
    ASSERT_EQ(engine::open("ta;tb", "x"), 0);
    day_rec d{};
    d.day = 1;
    ASSERT_EQ(engine::fillnew(DAY, &d, 0), 0);
    prod_rec p{};
    std::strcpy(p.code, "STOCK");
    ASSERT_EQ(engine::fillnew(PROD, &p, 1), 0);
    engine::close();

    std::mt19937 rng(12345);
    int last = 0;
    int grew = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[0]);
            if (engine::open("ta;tb", "x") != 0)
                _exit(2);
            std::string ignore;
            int n = verify(&ignore);
            (void)!write(go[1], "g", 1);
            for (int i = n + 1; i < n + 100000; ++i)
                if (!post(i))
                    _exit(3);
            _exit(0);
        }
        close(go[1]);
        char c;
        ASSERT_EQ(read(go[0], &c, 1), 1);
        close(go[0]);
        if (layout == Layout::ShopCheckpoint)
            wait_for_checkpoint();
        else
            usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(2000, 60000)(rng)));
        kill(pid, SIGKILL);
        int st = 0;
        waitpid(pid, &st, 0);
        ASSERT_TRUE(WIFSIGNALED(st)) << "child ended by itself: " << WEXITSTATUS(st);
        ASSERT_EQ(engine::open("ta;tb", "x"), 0) << engine::last_message();
        EXPECT_EQ(super_journals(dir.path()), std::vector<std::string>{});
        std::string fault;
        int n = verify(&fault);
        EXPECT_EQ(fault, "");
        EXPECT_GE(n, last);
        if (n > last)
            ++grew;
        last = n;
        engine::close();
    }
    EXPECT_GT(grew, 0);
}

std::string layout_name(const ::testing::TestParamInfo<Layout>& info)
{
    static const char* const names[] = {"Shop", "ShopCheckpoint", "OwnFiles"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Layouts, Crash,
                         ::testing::Values(Layout::Shop, Layout::ShopCheckpoint, Layout::OwnFiles),
                         layout_name);

}  // namespace
