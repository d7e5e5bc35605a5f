// Database open, the status check after database calls, and the engine's
// error callback.
#pragma once
#include <cstdint>

// Opens the ';'-separated databases together (numbered 0, 1, ... in order)
// with `mode` ("x"). On failure prints on the console a Finnish line that
// names the database and the cause ("Tietokanta tq1db on toisen ohjelman
// käytössä."), then "DBV_3: : avaa_tietokanta: err=%d DBFPATH names mode"
// and the engine's message. The status is also in the engine's status word.
// Returns 0 when all are open.
short avaa_tietokanta(const char* names, const char* mode);

// The status check after a database call: silent for 0 and for `tolerated`;
// otherwise asks "Tietokantavirhe:" / "<status> <text>" / context /
// "Jatkaminen vaarallista, keskeytetäänkö?" with yes as the default. Yes
// closes the databases, restores the terminal and ends the program with
// code 1. No returns 0 with the status word unchanged; inside a named
// transaction the transaction is then marked failed so its end rolls back.
short dd_check(short tolerated, const char* context);

// The line "%d %s" of the question: the status and its text ("%d unknown
// status" outside the engine's tables). `out` needs 80 bytes.
void dd_status_line(char* out, int status);

// Begins the named transaction (engine::tx_begin). A transaction begun so
// is asked about on its own: the failures of an earlier, lost one are not
// carried over to it.
short dd_tx_begin(const char* name);
// Ends it (engine::tx_end): `committed` tells whether it was stored. A
// commit that may be stored after all ends the program here, naming `what`
// (dd_commit_unknown). Returns tx_end's status.
short dd_tx_end(bool* committed, const char* what);

// After a failed commit that the engine could not settle
// (engine::commit_unknown()): "<What> voi olla tallennettu tai jäädä
// tallentamatta" (`what` as in "tosite 5", the first letter raised) with
// the advice to check it before it is made again, in a window until a key
// and on the console; `what` in "kesken.log" for the next start; then the
// end (databases closed, exit code 1).
void dd_commit_unknown(const char* what);
// At start-up, the databases open: whether the last run ended so, and
// "Edellinen ajo päättyi levyvirheeseen: tarkista <what>." with `found`
// (what the databases now hold) in a window until a key; the note is then
// removed.
bool dd_commit_unknown_noted();
void dd_commit_unknown_tell(const char* found);

// The engine's error callback (installed by views_init): a window above the
// bottom rows with the status and message; Esc there ends the program
// (databases closed, exit code 1).
void dd_dberr(int16_t status, const char* message);
