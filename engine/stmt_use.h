// A cached statement in use: reset when the scope ends, so that no
// statement stays pending between calls.
#pragma once

#include <sqlite3.h>

namespace engine::detail {

class Use {
 public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use()
    {
        if (s_)
            sqlite3_reset(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    operator sqlite3_stmt*() const { return s_; }

 private:
    sqlite3_stmt* s_;
};

}  // namespace engine::detail
