// The till program's entry, callable from tests.
#pragma once

// The version text of "\nTQ1 ver. %s\n".
extern const char* const TQ1_VERSION;

// Runs the till: start-up, the menu bar, the exit action. Ends the program
// through kit::terminate (exit code 0 after "Q=POIS", 1 on a failed start);
// returns 1 only when the screen kit cannot start.
int tq1_main(int argc, char** argv);
