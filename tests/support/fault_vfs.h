// I/O faults for tests: an SQLite VFS over the real one that fails chosen
// writes and syncs. Installed as the default VFS, so that the engine's own
// connection goes through it.
#pragma once

#include <string>

namespace faultvfs {

void install();

struct Faults {
    int countdown = 0;           // n > 0: the nth write or sync from now fails
    bool super_dirsync = false;  // the directory sync after a super-journal is deleted fails
    std::string sync_suffix;     // non-empty: the next sync of a file so named fails
    bool fired = false;          // a fault was injected
};
Faults& faults();

}  // namespace faultvfs
