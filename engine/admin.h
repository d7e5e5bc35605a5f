// Engine services for the database utility and tests: creating database
// files, reading every record in address order, and checking a database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/db.h"

namespace engine {

// Path of the file of database `name`: DBFPATH (or ".") / name. Empty when
// the name is not 1-31 of [A-Za-z0-9_-] or the path would be too long.
std::string database_path(const char* name);

// The shop file of DBFPATH (or "."), "tqshop.db": the tables of every
// database of the directory that is not a file of its own.
std::string shop_path();

// Creates an empty database `name` for the registered dictionary
// `dict_name` (nullptr: the dictionary of the same name): its tables in the
// shop file and its lock file NAME, or with own_file one SQLite file NAME of
// its own. Never makes over a database that exists (in the shop file, or a
// file NAME of its own), lock file or not: E_FILE_OPEN; nor another file
// NAME. E_EXCLUSIVE while a program has it open. Other statuses: E_NAME,
// E_BAD_DB.
int16_t create_database(const char* name, const char* dict_name, bool own_file = false);

// Moves databases that are files of their own (the layout before the shop
// file) into the shop file, all or nothing: every record keeps its address,
// keys, set links and sequences; then each file NAME becomes its lock file.
// `names` must be named after their registered dictionaries; empty: every
// such file of the directory. Every file is locked first: one in use by a
// program gives E_EXCLUSIVE and nothing is changed. *report gets a line per
// database. A move cut short (after the copy, before every rename) leaves
// each database whole where it was and is finished by running it again.
int16_t move_to_shop(std::vector<std::string> names, std::string* report);

// The dictionary of an open database.
const Dictionary* db_dictionary(int dbn);

// Reads the record with the smallest address above `after` (0: the first),
// of type `rtype` or of any type when rtype is 0, into `record` (cap bytes at
// least the record size). 0 and *dba, *type set, or NOT_FOUND at the end.
// Moves no currency.
int16_t scan_records(DbAddr after, int32_t rtype, DbAddr* dba, int32_t* type, void* record,
                     size_t cap, int dbn);

// The sets a record is a member of, with its owner there (0 for a
// system-owned set), by set number.
struct Membership {
    int32_t set;
    DbAddr owner;
};
int16_t memberships(DbAddr dba, std::vector<Membership>* out, int dbn);

// Checks that the stored keys and set links agree with the records and the
// dictionary. 0 when they do; E_CORRUPT with one line per fault in *report.
int16_t check_database(int dbn, std::string* report);

}  // namespace engine
