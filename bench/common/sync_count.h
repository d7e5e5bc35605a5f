// Counts the syncs of the benchmark's process: fsync and fdatasync are
// defined here, in the program, so that SQLite's calls and the till's reach
// them before the C library's.
#pragma once

namespace synccount {
long syncs();  // fsync and fdatasync calls so far
}
