// The till's audit logs "pvm_rec.log", "myy_rec.log" and "tuo_rec.log": one
// comma-separated line per write of a day record, header or sale line.
#pragma once

// Each log is written only while its switch is '1' (option characters 1 to 3).
extern char day_log_switch;
extern char sale_log_switch;
extern char line_log_switch;

// Append one line from day_buffer, sale_header_buffer or sale_line_buffer to
// its log in the current directory, in UTF-8. The whole line goes out in one
// append, so lines never interleave or tear. A log that cannot be opened is
// skipped silently. Result 0.
int write_day_log();
int write_sale_log();
int write_line_log();
