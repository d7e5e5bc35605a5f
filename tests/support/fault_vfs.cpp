#include "tests/support/fault_vfs.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace faultvfs {

Faults& faults()
{
    static Faults f;
    return f;
}

namespace {

sqlite3_vfs* g_real = nullptr;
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
    sqlite3_file base;
    sqlite3_file* real;
    std::string* name;
};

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
int x_write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    if (fire())
        return SQLITE_IOERR_WRITE;
    return real_of(f)->pMethods->xWrite(real_of(f), b, n, o);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 s)
{
    return real_of(f)->pMethods->xTruncate(real_of(f), s);
}
int x_sync(sqlite3_file* f, int flags)
{
    Faults& fs = faults();
    const std::string* name = reinterpret_cast<ShimFile*>(f)->name;
    if (!fs.sync_suffix.empty() && name && ends_with(*name, fs.sync_suffix)) {
        fs.sync_suffix.clear();
        fs.fired = true;
        return SQLITE_IOERR_FSYNC;
    }
    if (fire())
        return SQLITE_IOERR_FSYNC;
    return real_of(f)->pMethods->xSync(real_of(f), flags);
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

const sqlite3_io_methods shim_methods = {
    2,          x_close,       x_read,      x_write,   x_truncate, x_sync,   x_size,
    x_lock,     x_unlock,      x_reserved,  x_control, x_sector,   x_device, x_shm_map,
    x_shm_lock, x_shm_barrier, x_shm_unmap, nullptr,   nullptr};

int v_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out)
{
    auto* s = reinterpret_cast<ShimFile*>(f);
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    s->name = nullptr;
    int rc = g_real->xOpen(g_real, name, s->real, flags, out);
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
        int rc = g_real->xDelete(g_real, n, 0);
        return rc == SQLITE_OK ? SQLITE_IOERR_DIR_FSYNC : rc;
    }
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

}  // namespace faultvfs
