// The start-up line of free memory that every program prints.
#pragma once

// Bytes the program could still allocate, as the 16-bit count the line has
// room for (65535 when more).
unsigned free_memory_16();

// "Keskusmuistia jäljellä %u tavua" on the console; nothing on a test grid,
// which has no memory of its own to tell.
void print_free_memory_line();
