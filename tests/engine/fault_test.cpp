// I/O faults: an SQLite VFS that fails the Nth write (or sync). Every
// failure must come back as a negative status through the callback, and
// afterwards the databases hold each posting wholly or not at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

#include "engine/admin.h"
#include "engine/db.h"
#include "tests/engine/helpers.h"
#include "tests/engine/testdict.h"

using namespace testdb;

namespace {

sqlite3_vfs* g_real = nullptr;
int g_countdown = 0;  // 0: no faults; n: the nth write or sync fails
bool g_fired = false;

bool fire()
{
    if (g_countdown <= 0)
        return false;
    if (--g_countdown == 0) {
        g_fired = true;
        return true;
    }
    return false;
}

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real_of(sqlite3_file* f)
{
    return reinterpret_cast<ShimFile*>(f)->real;
}

int x_close(sqlite3_file* f)
{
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

const sqlite3_io_methods shim_methods = {1,         x_close,  x_read,   x_write,  x_truncate,
                                         x_sync,    x_size,   x_lock,   x_unlock, x_reserved,
                                         x_control, x_sector, x_device, nullptr,  nullptr,
                                         nullptr,   nullptr,  nullptr,  nullptr};

int v_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out)
{
    auto* s = reinterpret_cast<ShimFile*>(f);
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    int rc = g_real->xOpen(g_real, name, s->real, flags, out);
    s->base.pMethods = s->real->pMethods ? &shim_methods : nullptr;
    return rc;
}
int v_delete(sqlite3_vfs*, const char* n, int d)
{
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

void install_shim()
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

// A posting over both databases, then a write outside any transaction.
// Returns the first non-zero status.
int16_t work(int32_t n)
{
    int16_t s = engine::tx_begin("post");
    head_rec h{};
    h.number = n;
    if (s == 0)
        s = engine::fillnew(HEAD, &h, 0);
    for (int i = 0; s == 0 && i < 20; ++i) {
        line_rec l{};
        std::snprintf(l.name, sizeof l.name, "line %d of %d", i, n);
        l.qty = n;
        s = engine::fillnew(LINE, &l, 1);
    }
    bool committed = false;
    if (engine::tx_active()) {
        int16_t e = engine::tx_end(&committed);
        if (s == 0)
            s = e;
    }
    if (s == 0 && !committed)
        s = -1;
    if (s == 0) {
        day_rec d{};
        d.day = n;
        s = engine::fillnew(DAY, &d, 0);
    }
    return s;
}

// Heads, lines and days of posting n found in the databases.
void present(int32_t n, int* heads, int* lines, int* days)
{
    *heads = engine::keyfind(HEAD_NUMBER, &n, 0) == 0;
    *days = engine::keyfind(DAY_KEY, &n, 0) == 0;
    *lines = 0;
    for (int i = 0; i < 20; ++i) {
        char name[31] = {};
        std::snprintf(name, sizeof name, "line %d of %d", i, n);
        *lines += engine::keyfind(LINE_NAME, name, 1) == 0;
    }
}

TEST(Faults, FailedWritesReportAndLeaveNothingHalfWritten)
{
    register_test_dictionary();
    install_callback();
    install_shim();
    TempDir dir;
    make_databases({"ta", "tb"});
    int faults_seen = 0;
    for (int nth = 1; nth < 400; ++nth) {
        SCOPED_TRACE(nth);
        ASSERT_EQ(engine::open("ta;tb", "x"), 0) << engine::last_message();
        callback_log().calls.clear();
        g_fired = false;
        g_countdown = nth;
        int16_t s = work(nth);
        g_countdown = 0;
        if (!g_fired) {
            EXPECT_EQ(s, 0);
            engine::close();
            break;
        }
        // A fault SQLite absorbs (a journal sync after the commit point of a
        // commit over several files) is no failure: then all is stored.
        if (s < 0) {
            ++faults_seen;
            ASSERT_FALSE(callback_log().calls.empty());
            EXPECT_EQ(callback_log().calls[0].first, s);
            EXPECT_NE(callback_log().calls[0].second, "");
        } else {
            EXPECT_TRUE(callback_log().calls.empty());
        }
        engine::close();
        ASSERT_EQ(engine::open("ta;tb", "x"), 0) << engine::last_message();
        int heads, lines, days;
        present(nth, &heads, &lines, &days);
        EXPECT_TRUE((heads == 0 && lines == 0) || (heads == 1 && lines == 20))
            << heads << " " << lines;
        EXPECT_TRUE(days == 0 || heads == 1);
        if (s == 0) {
            EXPECT_TRUE(heads == 1 && days == 1);
        }
        EXPECT_EQ(check_all(), "");
        engine::close();
    }
    EXPECT_GT(faults_seen, 5);
}

}  // namespace
