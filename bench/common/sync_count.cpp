/*
 * Each wrapper adds one to a shared atomic counter, then issues the system call itself, since
 * calling fsync would recurse.
 */
#include "bench/common/sync_count.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {
std::atomic<long> g_syncs{0};
}

long synccount::syncs()
{
    return g_syncs.load();
}

extern "C" int fsync(int fd)
{
    ++g_syncs;
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    ++g_syncs;
    return static_cast<int>(syscall(SYS_fdatasync, fd));
}
