#include "common/printer.h"

#include "kit/charset.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/lp.h>
#include <map>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct device_entry {
    const char* upper;
    const char* lower;
    const char* env;
};

const device_entry devices[] = {
    {"PRN", "prn", "TQ_PRN"},    {"LPT1", "lpt1", "TQ_LPT1"}, {"LPT2", "lpt2", "TQ_LPT2"},
    {"COM1", "com1", "TQ_COM1"}, {"COM2", "com2", "TQ_COM2"},
};

// Runs of blanks and tabs count as one separator and quotes have no meaning, so an argument cannot
// contain a blank.
std::vector<std::string> split_words(const char* s)
{
    std::vector<std::string> words;
    std::string cur;
    for (; *s; ++s) {
        if (*s == ' ' || *s == '\t') {
            if (!cur.empty())
                words.push_back(cur);
            cur.clear();
        } else {
            cur += *s;
        }
    }
    if (!cur.empty())
        words.push_back(cur);
    return words;
}

int translate_lp_status(int reg)
{
    int bios = 0;
    if (!(reg & LP_PERRORP))  // the error line is active low
        bios |= PRINTER_IO_ERROR;
    if (reg & LP_PSELECD)
        bios |= PRINTER_SELECTED;
    if (reg & LP_POUTPA)
        bios |= PRINTER_NO_PAPER;
    if (reg & LP_PACK)
        bios |= PRINTER_ACK;
    if (reg & LP_PBUSY)  // inverted busy line: set means not busy
        bios |= PRINTER_NOT_BUSY;
    return bios;
}

int path_status(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        // Not there yet: ready when it can be created.
        std::string dir = ".";
        size_t slash = path.rfind('/');
        // "out/x.prn" checks "out", "/x.prn" checks "/", and a name without a slash checks the
        // working directory.
        if (slash != std::string::npos)
            dir = slash == 0 ? "/" : path.substr(0, slash);
        return access(dir.c_str(), W_OK) == 0 ? 0 : PRINTER_NOT_INSTALLED;
    }
    if (S_ISDIR(st.st_mode))
        return PRINTER_NOT_INSTALLED;
    // O_NONBLOCK keeps the check from hanging on a device or FIFO that is not ready, and O_NOCTTY
    // keeps a serial line from becoming the controlling terminal. Without O_CREAT or O_TRUNC the
    // check leaves a file's contents alone.
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return PRINTER_NOT_INSTALLED;
    int status = 0;
    int reg = 0;
    // Character devices that do not know this request fail the ioctl and keep status 0, which
    // counts as ready.
    if (S_ISCHR(st.st_mode) && ioctl(fd, LPGETSTATUS, &reg) == 0)
        status = translate_lp_status(reg);
    close(fd);
    return status;
}

int real_status(const char* device)
{
    printer_target t;
    if (!resolve_printer(device, &t))
        return -1;
    // argv is empty when the variable holds only '|' and blanks.
    if (t.kind == PRINTER_COMMAND)
        return t.argv.empty() ? PRINTER_NOT_INSTALLED : 0;
    return path_status(t.path);
}

printer_status_provider status_provider = real_status;

// A stream over a file descriptor that can turn LF into CR LF, CP437 into
// UTF-8 and wait for a spool command at close.
struct out_cookie {
    int fd = -1;
    pid_t pid = -1;
    bool crlf = false;
    bool utf8 = false;
    // Once set it stays set, so cookie_close reports a lost write even if later ones succeed.
    bool failed = false;
};

// The open streams' cookies, for the raw control bytes.
std::map<FILE*, out_cookie*> open_cookies;

// write may take only part of the data, for instance on a pipe, so the loop goes on from where it
// stopped; an interrupted call is simply repeated.
bool write_all(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

ssize_t cookie_write(void* c, const char* buf, size_t size)
{
    auto* ck = static_cast<out_cookie*>(c);
    // The end of the run of bytes from i that go out as they are.
    auto run_end = [ck, buf, size](size_t i) {
        if (!ck->utf8) {
            const void* nl = ck->crlf ? std::memchr(buf + i, '\n', size - i) : nullptr;
            return nl ? static_cast<size_t>(static_cast<const char*>(nl) - buf) : size;
        }
        for (; i < size; ++i) {
            unsigned char b = static_cast<unsigned char>(buf[i]);
            if (b >= 0x80 || (b == '\n' && ck->crlf))
                break;
        }
        return i;
    };
    std::string out;
    out.reserve(size + size / 4);
    for (size_t i = 0; i < size;) {
        size_t run = run_end(i);
        out.append(buf + i, run - i);
        if (run == size)
            break;
        unsigned char b = static_cast<unsigned char>(buf[run]);
        if (b == '\n') {
            out += "\r\n";
        } else {
            char enc[4];
            out.append(enc, kit::utf8_encode(kit::cp437_to_unicode(b), enc));
        }
        i = run + 1;
    }
    if (!write_all(ck->fd, out.data(), out.size())) {
        ck->failed = true;
        return -1;
    }
    return static_cast<ssize_t>(size);
}

int cookie_close(void* c)
{
    auto* ck = static_cast<out_cookie*>(c);
    // Searched by cookie because the close callback is not given the FILE*. The entry must go
    // before the delete, or a later stream at the same address could lead output_put_raw to a
    // freed cookie.
    for (auto it = open_cookies.begin(); it != open_cookies.end(); ++it) {
        if (it->second == ck) {
            open_cookies.erase(it);
            break;
        }
    }
    bool ok = !ck->failed;
    // Must come before waitpid: closing the pipe is what gives the command its end of input, and
    // one that reads to the end would otherwise be waited for without end.
    if (close(ck->fd) != 0)
        ok = false;
    if (ck->pid > 0) {
        int st = 0;
        while (waitpid(ck->pid, &st, 0) < 0) {
            if (errno != EINTR) {
                ok = false;
                break;
            }
        }
        // A command killed by a signal counts as failed, like one with a nonzero exit code.
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0)
            ok = false;
    }
    delete ck;
    return ok ? 0 : -1;
}

// Takes over the cookie and its descriptor even on failure, so callers must not close or delete
// them afterwards.
FILE* wrap(out_cookie* ck)
{
    cookie_io_functions_t io{};
    io.write = cookie_write;
    io.close = cookie_close;
    FILE* f = fopencookie(ck, "w", io);
    if (f == nullptr) {
        close(ck->fd);
        delete ck;
    } else {
        open_cookies[f] = ck;
    }
    return f;
}

FILE* open_command(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return nullptr;
    // A spool command that stops reading must not kill the program.
    std::signal(SIGPIPE, SIG_IGN);
    int pipefd[2];
    // Close-on-exec keeps the write end out of the command and of programs started later; a copy
    // held there would keep the end of input from arriving. The dup2 onto descriptor 0 clears the
    // flag for the end the command reads.
    if (pipe2(pipefd, O_CLOEXEC) != 0)
        return nullptr;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipefd[0], 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which must stay unchanged until the spawn
    // returns.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // With the parent's read end closed, a command that exits early makes writes fail instead of
    // filling the pipe and blocking.
    close(pipefd[0]);
    if (rc != 0) {
        close(pipefd[1]);
        return nullptr;
    }
    auto* ck = new out_cookie;
    ck->fd = pipefd[1];
    ck->pid = pid;
    ck->crlf = true;
    return wrap(ck);
}

}  // namespace

bool resolve_printer(const char* name, printer_target* out)
{
    // "LPT1:" is the DOS spelling of LPT1.
    std::string bare = name;
    if (!bare.empty() && bare.back() == ':')
        bare.pop_back();
    for (const device_entry& d : devices) {
        if (bare != d.upper && bare != d.lower)
            continue;
        printer_target t;
        t.device = d.upper;
        const char* v = std::getenv(d.env);
        if (v == nullptr || *v == '\0') {
            t.kind = PRINTER_PATH;
            t.path = std::string(d.upper) + ".prn";
        } else if (*v == '|') {
            t.kind = PRINTER_COMMAND;
            t.argv = split_words(v + 1);
        } else {
            t.kind = PRINTER_PATH;
            t.path = v;
        }
        if (out)
            *out = t;
        return true;
    }
    return false;
}

printer_status_provider set_printer_status_provider(printer_status_provider p)
{
    printer_status_provider old = status_provider;
    status_provider = p ? p : real_status;
    return old;
}

int printer_target_status(const char* name)
{
    printer_target t;
    if (!resolve_printer(name, &t))
        return -1;
    // Providers get the upper-case name whichever case the caller used.
    return status_provider(t.device.c_str());
}

short printer_status(short printer)
{
    int st;
    switch (printer) {
    case 0: st = printer_target_status("LPT1"); break;
    case 1: st = printer_target_status("LPT2"); break;
    case 2: st = PRINTER_NOT_INSTALLED; break;
    default: return -1;
    }
    // The mask decides, but the whole byte is returned: 0x90 & 0x29 is 0 and gives 0, while 0x30 &
    // 0x29 is 0x20 and gives 0x30.
    return static_cast<short>((st & PRINTER_TROUBLE) ? st : 0);
}

FILE* open_output(const char* name, const char* mode, bool utf8)
{
    printer_target t;
    if (resolve_printer(name, &t)) {
        if (t.kind == PRINTER_COMMAND)
            return open_command(t.argv);
        // Device targets ignore `mode` and `utf8`: they are always appended to, in the bytes
        // given.
        int fd = open(t.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0)
            return nullptr;
        auto* ck = new out_cookie;
        ck->fd = fd;
        ck->crlf = true;
        return wrap(ck);
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    // Only a leading 'a' appends; a null or any other mode empties an existing file.
    if (mode != nullptr && mode[0] == 'a')
        flags |= O_APPEND;
    else
        flags |= O_TRUNC;
    int fd = open(name, flags, 0666);
    if (fd < 0)
        return nullptr;
    auto* ck = new out_cookie;
    ck->fd = fd;
    ck->utf8 = utf8;
    return wrap(ck);
}

int close_output(FILE* f)
{
    if (f == nullptr)
        return -1;
    return std::fclose(f) == 0 ? 0 : -1;
}

int output_put_raw(FILE* f, const char* bytes, size_t n)
{
    auto it = open_cookies.find(f);
    if (it == open_cookies.end())
        return std::fwrite(bytes, 1, n, f) == n ? 0 : -1;
    // Text still in the stdio buffer must go out first, or the control bytes would overtake it.
    if (std::fflush(f) != 0)
        return -1;
    if (!write_all(it->second->fd, bytes, n)) {
        // This write bypasses stdio, so the flag is what lets close_output report the failure.
        it->second->failed = true;
        return -1;
    }
    return 0;
}
