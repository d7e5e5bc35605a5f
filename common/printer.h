// Printer targets: the DOS device names "PRN", "LPT1", "LPT2", "COM1" and
// "COM2" (or the same in lower case, with or without a trailing ':') go
// where the environment variables TQ_PRN, TQ_LPT1, TQ_LPT2, TQ_COM1 and
// TQ_COM2 say. A value beginning with '|' is a spool command run with an
// argument vector (never a shell); any other value is a device node or
// file. Unset, the output is appended to "PRN.prn", "LPT1.prn", ... in the
// working directory.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

enum printer_kind { PRINTER_PATH = 1, PRINTER_COMMAND = 2 };

struct printer_target {
    int kind = PRINTER_PATH;
    std::string device;             // "PRN", "LPT1", ... (upper case)
    std::string path;               // PRINTER_PATH: node or file
    std::vector<std::string> argv;  // PRINTER_COMMAND: program and arguments
};

// True when `name` is one of the device names (a trailing ':' allowed);
// `out` gets its target.
bool resolve_printer(const char* name, printer_target* out);

// BIOS printer status bits.
constexpr int PRINTER_TIMEOUT = 0x01;
constexpr int PRINTER_IO_ERROR = 0x08;
constexpr int PRINTER_SELECTED = 0x10;
constexpr int PRINTER_NO_PAPER = 0x20;
constexpr int PRINTER_ACK = 0x40;
constexpr int PRINTER_NOT_BUSY = 0x80;
constexpr int PRINTER_TROUBLE = 0x29;
constexpr int PRINTER_NOT_INSTALLED = 0x30;

// The status byte of the printer a device name denotes, in BIOS bits: a
// spool command is ready (0); a path that cannot be opened is 0x30; a
// parallel-port node reports its status register; a target whose status
// cannot be read counts as ready. -1 when the name is no device name.
int printer_target_status(const char* name);

// Replaceable status source (tests); nullptr restores the real one.
using printer_status_provider = int (*)(const char* device);
printer_status_provider set_printer_status_provider(printer_status_provider p);

// The BIOS call of the old programs by printer number: 0 "LPT1", 1 "LPT2";
// 2 has no device here and reads as not installed. -1 for other numbers;
// else the status byte when a trouble bit (0x29) is set, 0 when none is.
short printer_status(short printer);

// Opens a list or document output. A device name opens its printer target
// (raw CP437 bytes, CR LF line ends, appended); any other name is a plain
// file opened with `mode` ("w" or "a"), written as UTF-8 when `utf8` is set
// and as the bytes given otherwise (LF line ends). nullptr on failure.
FILE* open_output(const char* name, const char* mode, bool utf8);

// Writes control bytes (drawer, paper cut) to a stream of open_output as
// they are: no CR LF or UTF-8 translation. 0 done, -1 on a write error.
int output_put_raw(FILE* f, const char* bytes, size_t n);

// Closes a stream of open_output. For a spool command it waits for the
// command; nonzero when the writes, the close or the command failed.
int close_output(FILE* f);
