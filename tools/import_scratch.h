// What an import must remember from line to line: the address each label
// got, and the set connections that wait for a label given further on. Kept
// in a private scratch file (SQLite's temporary directory, removed when
// closed) so that an import's memory does not grow with its file. Only
// scratch: the import's own transaction decides what is stored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/db.h"

struct sqlite3;
struct sqlite3_stmt;

class ImportScratch {
 public:
    struct Waiting {
        int32_t set;
        engine::DbAddr member;
        int line;
        std::string label;
    };

    ImportScratch() = default;
    ImportScratch(const ImportScratch&) = delete;
    ImportScratch& operator=(const ImportScratch&) = delete;
    ~ImportScratch();

    bool open();  // false: see error()
    // 1 kept, 0 the label was given before, -1 an error.
    int keep(std::string_view label, engine::DbAddr dba);
    // 1 and *dba, 0 not given (yet), -1 an error.
    int find(std::string_view label, engine::DbAddr* dba);
    bool wait(std::string_view label, int32_t set, engine::DbAddr member, int line);
    bool any_waiting() const { return waiting_ > 0; }
    // Hands the connections waiting for `label` to `take` in the order they
    // came and forgets them. 1 done, 0 `take` said false, -1 an error.
    int take_waiting(std::string_view label, const std::function<bool(const Waiting&)>& take);
    // The connection that has waited longest: 1 and *w, 0 none, -1 an error.
    int first_waiting(Waiting* w);
    std::string error() const;

 private:
    enum { KEEP_NUM, KEEP_WORD, FIND_NUM, FIND_WORD, WAIT, WAITING, FORGET, FIRST, COUNT };
    sqlite3_stmt* stmt(int which);
    sqlite3_stmt* labelled(int num, int word, std::string_view label);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_[COUNT] = {};
    int64_t waiting_ = 0;
};
