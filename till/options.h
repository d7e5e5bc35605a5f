// The till's option string (first command-line argument) and the switches it
// sets. The audit-log and voucher-file switches live with their writers.
#pragma once

// '0' switches the start log "aloitus.log" off.
extern char start_log_switch;
// 1 lets the cash-day opening accept a date that already was a cash day.
extern char day_override_flag;

// Resets every switch to its default, then applies up to five flag
// characters: '1' in positions 1-3 turns on the day, sale and line logs, '0'
// in positions 4-5 turns off the start log and the voucher file. An 'S' as the
// first character sets day_override_flag. nullptr: the defaults.
void read_option_string(const char* option_string);
