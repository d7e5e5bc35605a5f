/*
 * Stands between SQLite and its default VFS, passing calls on, but fails a chosen write, sync or
 * super-journal deletion, and copies a directory as a power cut could have left it. A test arms a
 * fault in faults(); the write, sync and delete hooks use it up and set fired. Writes and
 * truncations record what they replace, a successful sync drops the file's records, and copy_files
 * plays the remaining ones back into the copy. install() has to run before a connection opens,
 * since a connection keeps its VFS.
 */
#include "tests/support/fault_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace faultvfs {

Faults& faults()
{
    static Faults f;
    return f;
}

namespace {

// Null until install(), which also takes it as the sign that the shim is registered.
sqlite3_vfs* g_real = nullptr;

// What a write or truncation replaced in a file since its last successful
// sync, oldest first: the bytes that were there and the size it had.
struct Undo {
    sqlite3_int64 offset;
    std::string old;
    sqlite3_int64 old_size;
};
// Keyed by the name SQLite opened the file with. Closing a file keeps its entries, so a copy made
// after the close can still lose unsynced writes.
std::map<std::string, std::vector<Undo>>& unsynced()
{
    static std::map<std::string, std::vector<Undo>> u;
    return u;
}
// Counts writes and syncs of all files together and fails once: a countdown of 3 lets two calls
// pass, fails the third and rests at 0, which is disarmed.
bool fire()
{
    Faults& f = faults();
    if (f.countdown <= 0)
        return false;
    if (--f.countdown == 0) {
        f.fired = true;
        return true;
    }
    return false;
}

bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct ShimFile {
    // Has to stay first: SQLite sees only a sqlite3_file*, and the casts back to ShimFile rely on
    // the two addresses being equal.
    sqlite3_file base;
    sqlite3_file* real;
    // Owned, and freed in x_close; a pointer because SQLite hands over raw memory and runs no
    // constructors.
    std::string* name;
    bool frames;  // written past a log's header since the last sync
};

constexpr sqlite3_int64 LOG_HEADER = 32;

sqlite3_file* real_of(sqlite3_file* f)
{
    return reinterpret_cast<ShimFile*>(f)->real;
}

int x_close(sqlite3_file* f)
{
    auto* s = reinterpret_cast<ShimFile*>(f);
    delete s->name;
    s->name = nullptr;
    return real_of(f)->pMethods->xClose(real_of(f));
}
int x_read(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    return real_of(f)->pMethods->xRead(real_of(f), b, n, o);
}
// Keeps what [offset, end) holds now, so that a power cut can bring it back.
void remember(sqlite3_file* f, sqlite3_int64 offset, sqlite3_int64 end)
{
    const std::string* name = reinterpret_cast<ShimFile*>(f)->name;
    if (!name || name->empty())
        return;
    sqlite3_int64 size = 0;
    if (real_of(f)->pMethods->xFileSize(real_of(f), &size) != SQLITE_OK)
        return;
    Undo u{offset, {}, size};
    if (offset < size) {
        // Only bytes inside the old size can be kept: a write over [90, 120) of a 100-byte file
        // keeps 10, and old_size covers the rest.
        u.old.resize(static_cast<size_t>(std::min(end, size) - offset));
        real_of(f)->pMethods->xRead(real_of(f), u.old.data(), static_cast<int>(u.old.size()),
                                    offset);
    }
    unsynced()[*name].push_back(std::move(u));
}

int x_write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    // Fails before anything is remembered or written, so the file stays as it was.
    if (fire())
        return SQLITE_IOERR_WRITE;
    remember(f, o, o + n);
    if (o >= LOG_HEADER)
        reinterpret_cast<ShimFile*>(f)->frames = true;
    return real_of(f)->pMethods->xWrite(real_of(f), b, n, o);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 s)
{
    remember(f, s, INT64_MAX);
    return real_of(f)->pMethods->xTruncate(real_of(f), s);
}
int x_sync(sqlite3_file* f, int flags)
{
    // The faults are tried in turn and the first that fires returns, so the later counters do not
    // move. A failed sync keeps the undo records and the frames mark.
    Faults& fs = faults();
    auto* s = reinterpret_cast<ShimFile*>(f);
    const std::string* name = s->name;
    if (!fs.sync_suffix.empty() && name && ends_with(*name, fs.sync_suffix)) {
        fs.sync_suffix.clear();
        fs.fired = true;
        return SQLITE_IOERR_FSYNC;
    }
    // The decrement comes last, so only syncs of a log with frames count, not one after its header
    // alone. With log_commit_sync 2 and log_commit_syncs 3, the second, third and fourth such
    // syncs fail.
    if (fs.log_commit_sync > 0 && s->frames && name && ends_with(*name, "-wal") &&
        --fs.log_commit_sync == 0) {
        fs.fired = true;
        if (--fs.log_commit_syncs > 0)
            fs.log_commit_sync = 1;
        return SQLITE_IOERR_FSYNC;
    }
    if (fire())
        return SQLITE_IOERR_FSYNC;
    int rc = real_of(f)->pMethods->xSync(real_of(f), flags);
    if (rc == SQLITE_OK && name) {
        unsynced().erase(*name);
        s->frames = false;
    }
    return rc;
}
int x_size(sqlite3_file* f, sqlite3_int64* s)
{
    return real_of(f)->pMethods->xFileSize(real_of(f), s);
}
int x_lock(sqlite3_file* f, int l)
{
    return real_of(f)->pMethods->xLock(real_of(f), l);
}
int x_unlock(sqlite3_file* f, int l)
{
    return real_of(f)->pMethods->xUnlock(real_of(f), l);
}
int x_reserved(sqlite3_file* f, int* r)
{
    return real_of(f)->pMethods->xCheckReservedLock(real_of(f), r);
}
int x_control(sqlite3_file* f, int op, void* a)
{
    return real_of(f)->pMethods->xFileControl(real_of(f), op, a);
}
int x_sector(sqlite3_file* f)
{
    return real_of(f)->pMethods->xSectorSize(real_of(f));
}
int x_device(sqlite3_file* f)
{
    return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f));
}

// The shared-memory calls pass through, so that the shop file's log (WAL)
// works through the shim too.
int x_shm_map(sqlite3_file* f, int pg, int sz, int extend, void volatile** p)
{
    return real_of(f)->pMethods->xShmMap(real_of(f), pg, sz, extend, p);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags)
{
    return real_of(f)->pMethods->xShmLock(real_of(f), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f)
{
    real_of(f)->pMethods->xShmBarrier(real_of(f));
}
int x_shm_unmap(sqlite3_file* f, int del)
{
    return real_of(f)->pMethods->xShmUnmap(real_of(f), del);
}

// Version 2 ends with xShmUnmap; the two null entries are version 3's page fetches, so reads go
// through x_read.
const sqlite3_io_methods shim_methods = {
    2,          x_close,       x_read,      x_write,   x_truncate, x_sync,   x_size,
    x_lock,     x_unlock,      x_reserved,  x_control, x_sector,   x_device, x_shm_map,
    x_shm_lock, x_shm_barrier, x_shm_unmap, nullptr,   nullptr};

int v_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out)
{
    auto* s = reinterpret_cast<ShimFile*>(f);
    // The real file's object lies right behind the shim's; install() asks for room for both in
    // szOsFile.
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    s->name = nullptr;
    s->frames = false;
    int rc = g_real->xOpen(g_real, name, s->real, flags, out);
    // SQLite calls xClose even after a failed open if pMethods is set, so it is set, and the name
    // allocated, only when the real VFS left something to close.
    s->base.pMethods = s->real->pMethods ? &shim_methods : nullptr;
    if (s->base.pMethods)
        s->name = new std::string(name ? name : "");
    return rc;
}
int v_delete(sqlite3_vfs*, const char* n, int d)
{
    // The super-journal's deletion is the commit point of a transaction
    // over several files; the directory sync after it may still fail.
    Faults& f = faults();
    if (f.super_dirsync && (d & 1) && std::strstr(n, "-mj")) {
        f.super_dirsync = false;
        f.fired = true;
        // The deletion goes through without its directory sync, so the caller gets an error for a
        // transaction that is already committed.
        int rc = g_real->xDelete(g_real, n, 0);
        return rc == SQLITE_OK ? SQLITE_IOERR_DIR_FSYNC : rc;
    }
    unsynced().erase(n);
    return g_real->xDelete(g_real, n, d);
}
int v_access(sqlite3_vfs*, const char* n, int f, int* o)
{
    return g_real->xAccess(g_real, n, f, o);
}
int v_full(sqlite3_vfs*, const char* n, int k, char* o)
{
    return g_real->xFullPathname(g_real, n, k, o);
}
void* v_dlopen(sqlite3_vfs*, const char* n)
{
    return g_real->xDlOpen(g_real, n);
}
void v_dlerror(sqlite3_vfs*, int n, char* m)
{
    g_real->xDlError(g_real, n, m);
}
void (*v_dlsym(sqlite3_vfs*, void* h, const char* s))(void)
{
    return g_real->xDlSym(g_real, h, s);
}
void v_dlclose(sqlite3_vfs*, void* h)
{
    g_real->xDlClose(g_real, h);
}
int v_random(sqlite3_vfs*, int n, char* o)
{
    return g_real->xRandomness(g_real, n, o);
}
int v_sleep(sqlite3_vfs*, int us)
{
    return g_real->xSleep(g_real, us);
}
int v_time(sqlite3_vfs*, double* t)
{
    return g_real->xCurrentTime(g_real, t);
}
int v_error(sqlite3_vfs*, int n, char* m)
{
    return g_real->xGetLastError(g_real, n, m);
}

sqlite3_vfs g_shim;

}  // namespace

void install()
{
    // A second run would find the shim as the default and make it forward to itself.
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    g_shim = sqlite3_vfs{1,
                         static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile,
                         g_real->mxPathname,
                         nullptr,
                         "faulty",
                         nullptr,
                         v_open,
                         v_delete,
                         v_access,
                         v_full,
                         v_dlopen,
                         v_dlerror,
                         v_dlsym,
                         v_dlclose,
                         v_random,
                         v_sleep,
                         v_time,
                         v_error,
                         nullptr,
                         nullptr,
                         nullptr,
                         nullptr};
    sqlite3_vfs_register(&g_shim, 1);
}

void copy_files(const std::string& from, const std::string& to, Ending how)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        std::string name = entry.path().filename();
        // SQLite rebuilds the shared-memory index from the log, so it is left out.
        if (!entry.is_regular_file() || name.ends_with("-shm"))
            continue;
        fs::path target = fs::path(to) / name;
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        // Found only if `from` is spelled as in the path SQLite opened the file with.
        auto u = unsynced().find(entry.path().string());
        if (how != Ending::AfterPowerCut || u == unsynced().end())
            continue;
        std::fstream file(target, std::ios::in | std::ios::out | std::ios::binary);
        // Newest first, so the oldest bytes win: for a byte synced as A, then written as B and C,
        // this puts back B, then A.
        for (auto it = u->second.rbegin(); it != u->second.rend(); ++it) {
            file.seekp(it->offset);
            file.write(it->old.data(), static_cast<std::streamsize>(it->old.size()));
        }
        file.close();
        // The first record has the size at the last sync, so a file grown from 100 to 140 bytes is
        // cut back to 100. The stream is closed before, or its buffer could be written after the
        // cut.
        fs::resize_file(target, static_cast<uintmax_t>(u->second.front().old_size));
    }
}

}  // namespace faultvfs
