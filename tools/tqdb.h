// The tqdb utility as a function, so that tests can run it in-process with
// the dictionaries they register.
#pragma once

#include <cstdio>

// argv[0] is the program name. Returns the exit code (0 ok, 1 failure,
// 2 usage). The dictionaries must be registered before.
int tqdb_run(int argc, char** argv, FILE* out, FILE* err);
