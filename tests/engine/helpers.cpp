/*
 * Sets up what engine tests share: a scratch directory, a log of error callbacks, databases and a
 * second process that holds them open. A TempDir has to come before make_databases, because its
 * path travels through DBFPATH. A forked child inherits that variable and so opens the same
 * databases.
 */
#include "tests/engine/helpers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/admin.h"
#include "tests/engine/testdict.h"

namespace testdb {

CallbackLog& callback_log()
{
    // One log serves the whole process, so entries from earlier calls stay until a test clears
    // them.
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
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}

OtherProgram::OtherProgram(const char* names)
{
    int ready[2], done[2];
    if (pipe(ready) != 0 || pipe(done) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        ::close(done[1]);  // so that the parent's close ends the read below
        char c = engine::open(names, "x") == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        // _exit skips atexit handlers and static destructors inherited from the test process.
        _exit(0);
    }
    char c = 0;
    opened_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1 && c == 'y';
    for (int fd : {ready[0], ready[1], done[0]})
        ::close(fd);
    done_ = done[1];
}

void OtherProgram::release()
{
    if (done_ >= 0)
        ::close(done_);  // the child's read returns
    // The -1 here and in pid_ makes a second release, such as the destructor's, do nothing.
    done_ = -1;
    if (pid_ > 0) {
        int st;
        waitpid(pid_, &st, 0);
    }
    pid_ = -1;
}

void register_test_dictionary()
{
    // A failed ASSERT returns from this helper only; the calling test runs on.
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
