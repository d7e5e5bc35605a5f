// A scratch directory for tests (also used by the database tests).
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A fresh directory /tmp/PREFIX_XXXXXX, removed with what it holds when the
// holder goes; enter() makes it the working directory until then.
class ScratchDir {
 public:
    ScratchDir() = default;
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir()
    {
        if (entered_) {
            EXPECT_EQ(chdir(old_), 0);
        }
        if (path_.empty())
            return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        EXPECT_FALSE(ec) << path_ << ": " << ec.message();
    }
    void make(const char* prefix)
    {
        std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        path_ = tmpl;
    }
    void enter()
    {
        ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
        ASSERT_EQ(chdir(path_.c_str()), 0);
        entered_ = true;
    }
    const std::string& path() const { return path_; }

 private:
    std::string path_;
    char old_[PATH_MAX] = {};
    bool entered_ = false;
};
