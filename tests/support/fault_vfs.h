// I/O faults for tests: an SQLite VFS over the real one that fails chosen
// writes and syncs, and remembers what a power cut would take back. Installed
// as the default VFS, so that the engine's own connection goes through it.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace faultvfs {

void install();

struct Faults {
    int countdown = 0;           // n > 0: the nth write or sync from now fails
    bool super_dirsync = false;  // the directory sync after a super-journal is deleted fails
    std::string sync_suffix;     // non-empty: the next sync of a file so named fails
    // n > 0: the nth commit sync of a write-ahead log from now fails (a sync
    // of a "-wal" file after frames were written to it, not of its header).
    int log_commit_sync = 0;
    int log_commit_syncs = 1;  // that one and the ones after it fail, so many in all
    bool fired = false;        // a fault was injected
};
Faults& faults();

// How a program can end after a fault, as the next start finds its files:
// copies of the regular files of directory `from` into `to` (made; the
// SQLite log's index "-shm" left out, so the next open reads the log anew).
// AfterKill: as they are now (killed or crashed: the system still writes
// what the program wrote). AfterPowerCut: without what SQLite wrote into a
// file since that file's last successful sync.
enum class Ending { AfterKill, AfterPowerCut };
void copy_files(const std::string& from, const std::string& to, Ending how);

// A test fixture over Fixture (with its shop directory dir_) whose engine
// goes through the fault layer, with no fault left over from another test.
template <class Fixture>
class Faulty : public Fixture {
 protected:
    void SetUp() override
    {
        install();
        faults() = {};
        Fixture::SetUp();
    }
    void TearDown() override
    {
        faults() = {};
        Fixture::TearDown();
    }
    // The shop's files now, as a kill and as a power cut leave them.
    void snapshot()
    {
        copy_files(this->dir_, this->dir_ + "/killed", Ending::AfterKill);
        copy_files(this->dir_, this->dir_ + "/powercut", Ending::AfterPowerCut);
    }

    // What the program shows at its waits. The files are copied at the first
    // wait that shows `not_stored` (the words of "not stored"), else at the last.
    struct Watch {
        explicit Watch(const char* words) : not_stored(words) {}
        const char* not_stored;
        bool said_not_stored = false;
        bool snapped = false;
        std::string seen;
    };
    void look_at(Watch& w, const std::string& shown, bool last)
    {
        w.seen += shown;
        const bool now = shown.find(w.not_stored) != std::string::npos;
        w.said_not_stored = w.said_not_stored || now;
        if (!w.snapped && (now || last)) {
            w.snapped = true;
            snapshot();
        }
    }
    // Every ending finds what was said: after a clean end, a kill, a power
    // cut. stored_in(dir) opens the databases of dir and looks.
    template <class StoredIn>
    void expect_every_ending_agrees(const Watch& w, StoredIn stored_in)
    {
        ASSERT_TRUE(w.snapped);
        SCOPED_TRACE(w.seen);
        const bool said_stored = !w.said_not_stored;
        EXPECT_EQ(stored_in(this->dir_), said_stored) << "ended cleanly";
        EXPECT_EQ(stored_in(this->dir_ + "/killed"), said_stored) << "killed";
        EXPECT_EQ(stored_in(this->dir_ + "/powercut"), said_stored) << "power cut";
    }
};

}  // namespace faultvfs
