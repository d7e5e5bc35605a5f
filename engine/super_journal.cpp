// Super-journals left behind: a commit over several files of their own
// writes a super-journal that lists their journals, and deletes it at its
// commit point. A program killed after writing it but before any journal
// named it leaves a file that SQLite never looks at again. Such a file is
// removed when a program opens its databases, once nothing can still need
// it: no journal names it, and no program has one of its databases open
// (one that has may be in the middle of that very commit).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/admin.h"
#include "engine/internal.h"

namespace engine::detail {

namespace {

constexpr size_t MAX_SUPER = 64 * 1024;
constexpr time_t UNLISTED_AGE = 60;  // s

// SQLite's name: the main file's, then "-mj" and nine hex digits.
bool is_super_name(const std::string& n)
{
    size_t at = n.rfind("-mj");
    if (at == std::string::npos || at == 0 || n.size() - at != 12)
        return false;
    for (size_t i = at + 3; i < n.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(n[i])))
            return false;
    return true;
}

std::string base_name(const std::string& p)
{
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool read_file(const std::string& path, size_t limit, std::string* out)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= limit;
    if (ok) {
        out->resize(static_cast<size_t>(st.st_size));
        ok = ::pread(fd, out->data(), out->size(), 0) == static_cast<ssize_t>(out->size());
    }
    ::close(fd);
    return ok;
}

// The super-journal a hot journal names at its end (SQLite's layout: name,
// its length and checksum as 4-byte big-endian numbers, the 8-byte magic).
// A journal whose header is still zero was never synced: its database was
// not touched, SQLite ignores it, and it needs nothing.
std::string super_named_by(const std::string& journal)
{
    static const unsigned char MAGIC[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string name;
    struct stat st;
    unsigned char head[8], tail[16];
    if (::fstat(fd, &st) == 0 && st.st_size >= 16 && ::pread(fd, head, 8, 0) == 8 &&
        std::memcmp(head, MAGIC, 8) == 0 && ::pread(fd, tail, 16, st.st_size - 16) == 16 &&
        std::memcmp(tail + 8, MAGIC, 8) == 0) {
        uint32_t len = (uint32_t{tail[0]} << 24) | (uint32_t{tail[1]} << 16) |
                       (uint32_t{tail[2]} << 8) | tail[3];
        if (len > 0 && len <= MAX_SUPER && static_cast<off_t>(len) + 16 <= st.st_size) {
            name.resize(len);
            if (::pread(fd, name.data(), len, st.st_size - 16 - len) != static_cast<ssize_t>(len))
                name.clear();
        }
    }
    ::close(fd);
    return name.substr(0, name.find('\0'));
}

// A program has database file `path` open: the engine's lock is held, and
// not by this open. Files this open holds are not opened again: closing a
// second descriptor would drop SQLite's locks on them.
bool in_use(const std::string& path, const std::vector<std::unique_ptr<Db>>& ours)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    for (const auto& d : ours) {
        struct stat o;
        if (d->fd >= 0 && ::fstat(d->fd, &o) == 0 && o.st_dev == st.st_dev && o.st_ino == st.st_ino)
            return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

}  // namespace

int remove_stale_super_journals(const std::vector<std::unique_ptr<Db>>& ours)
{
    std::string dir = database_path("x");
    dir.resize(dir.size() - 2);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return 0;
    std::vector<std::string> found;
    while (dirent* e = ::readdir(d))
        if (is_super_name(e->d_name))
            found.push_back(e->d_name);
    ::closedir(d);
    const std::string shop = base_name(shop_path());
    int removed = 0;
    for (const std::string& name : found) {
        std::string path = dir + "/" + name, text;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            !read_file(path, MAX_SUPER, &text))
            continue;
        // The journals it lists, each ended by a NUL (a last one without is
        // still being written).
        std::vector<std::string> journals;
        for (size_t at = 0, nul; (nul = text.find('\0', at)) != std::string::npos; at = nul + 1)
            if (nul > at)
                journals.push_back(text.substr(at, nul - at));
        // The program that writes it has its main file open: a database of
        // its own, whose lock tells. The shop file has no lock of its own
        // (and is never opened here: closing a descriptor of it would drop
        // SQLite's locks on it), so an empty one named after it is left for
        // a while.
        std::string main_file = name.substr(0, name.size() - 12);
        std::vector<std::string> files = {dir + "/" + main_file};
        bool needed =
            journals.empty() && main_file == shop && ::time(nullptr) - st.st_mtime < UNLISTED_AGE;
        for (const std::string& j : journals) {
            if (base_name(super_named_by(j)) == name)
                needed = true;
            const std::string tail = "-journal";
            if (j.size() > tail.size() && j.compare(j.size() - tail.size(), tail.size(), tail) == 0)
                files.push_back(j.substr(0, j.size() - tail.size()));
        }
        for (const std::string& f : files)
            needed = needed || (base_name(f) != shop && in_use(f, ours));
        if (!needed && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

}  // namespace engine::detail
