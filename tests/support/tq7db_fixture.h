// Test databases made the way a shop makes them: `tqdb init` and `tqdb import`.
#pragma once
#include <string>

// Creates tq7db in `dir` and imports `records` (tqdb's line format) into it.
bool make_tq7db(const std::string& dir, const std::string& records);
// Imports `records` (tqdb's line format) into the existing database `name`
// of `dir`.
bool import_records(const std::string& dir, const char* name, const std::string& records);
