// The start-up line that tells how much memory is left, as the programs
// have always printed it on their console.
#pragma once

// Bytes the program could still allocate, as the 16-bit count the line has
// room for.
unsigned free_memory_16();

// Prints "Keskusmuistia jäljellä N tavua" on the console; a headless test
// grid has no memory to tell and gets nothing.
void print_free_memory_line();
