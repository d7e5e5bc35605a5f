// The free-memory figure of the start-up lines.
#pragma once

// Bytes the program could still allocate, as the 16-bit count the start-up
// line "Keskusmuistia jäljellä %u tavua" has room for (at most 65535).
unsigned free_memory_16();
