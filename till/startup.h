// The till's start-up, its start log and the state that start-up builds and
// the exit action releases.
#pragma once
#include <cstdint>

#include "databases/shopparams.h"

namespace kit {
struct MemFile;
}

// Memory files loaded at start-up (nullptr when they could not be had).
extern kit::MemFile* help_mfp;          // "tq10.hlp", the kit's help file
extern kit::MemFile* tq10_clist_mfp;    // "tq10.cho": the forms' lists, *OLETUSARVOT
extern kit::MemFile* myyjat_mfp;        // "*MYYJAT", sellers (limit 10)
extern kit::MemFile* maksutavat_mfp;    // "*MAKSUTAVAT", method names (limit 30)
extern kit::MemFile* mtapa_groups_mfp;  // "*MAKSUTAVAT", method groups (not used by the till)

extern shop_text_block shop_texts;
extern defaults_block shop_defaults;

// Seller and cashier codes every cleared sales, payment or cash form gets.
extern char default_seller_code[2];
extern char default_cashier_code[2];

// Console text of a start-up path that ends in the exit action; the exit
// action prints it again after clearing the screen, so that it is among
// what the restored terminal shows. nullptr when none.
extern const char* quit_note;

// Help and settings files, shop parameters, the seller and payment-method
// lists, the advertisement lines, the databases and the open cash day, then
// the "a" line of the start log. Ends the program itself on the failures.
// Result 1.
int16_t till_startup();

// Opens "tq1db;tq5db;tq7db" (databases 0, 1, 2). 1 opened, 0 not; when not,
// the user is asked and the program ends (exit code 1, or 0 when the engine
// ran out of memory).
int avaa_kanta();

// The open day becomes the current record and the owner of PVM_MYY, PVM_TUO
// and PVM_ERI. Result 0.
int set_open_day_current();

// Appends "<event> DD.MM.YYYY HH:MM:SS / <kassapaiva> " to "aloitus.log"
// unless the start log is switched off. A file that cannot be opened is
// skipped. Result 0.
int write_start_log(const char* event);

// Closes every open database; the engine's status.
int16_t close_databases();

// Frees the memory files start-up loaded (each only when it exists).
void release_startup_files();

// Ends the program after a failed start: databases closed, files and forms
// released, the terminal restored (console text printed again), exit code.
[[noreturn]] void till_exit(int code);
// The open day's record could not be read (status < 0): says what failed,
// waits for a key and ends with code 1. A failing disk is no closed till.
[[noreturn]] void day_unreadable_exit(int16_t status);
