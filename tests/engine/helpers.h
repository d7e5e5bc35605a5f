// Test support: a temporary database directory (DBFPATH), the test
// dictionary, and a record of the error callback's calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/db.h"

namespace testdb {

struct CallbackLog {
    std::vector<std::pair<int16_t, std::string>> calls;
};
CallbackLog& callback_log();
void install_callback();  // records every call in callback_log()

// Makes a fresh directory, points DBFPATH at it; removes it on destruction.
class TempDir {
 public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
    std::string path_;
};

// Another program that has databases open: a child process opens `names`
// and holds them until release() or destruction. opened() says whether its
// open succeeded.
class OtherProgram {
 public:
    explicit OtherProgram(const char* names);
    ~OtherProgram() { release(); }
    bool opened() const { return opened_; }
    void release();

 private:
    int pid_ = -1, done_ = -1;
    bool opened_ = false;
};

void register_test_dictionary();
// create_database for each name with the test dictionary; asserts success.
void make_databases(std::initializer_list<const char*> names);
// Runs check_database on every open database; empty when all agree.
std::string check_all();

}  // namespace testdb
