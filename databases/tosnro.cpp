#include "databases/tosnro.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "databases/tq1db.h"
#include "kit/charset.h"

char voucher_file_switch = '1';
void (*tosnro_before_rename)() = nullptr;

namespace {

const char kFile[] = "tosnro.log";
const char kTemp[] = "tosnro.log.tmp";

bool write_all(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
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

}  // namespace

int save_voucher_number()
{
    if (voucher_file_switch == '0')
        return 0;
    int32_t number = sale_header_buffer.myynti_nro;
    char line[16];
    int n = std::snprintf(line, sizeof line, "%" PRId32 "\n", number);

    int fd = ::open(kTemp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
    if (fd < 0)
        return 0;
    bool ok = write_all(fd, line, static_cast<size_t>(n)) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(kTemp);
        return 0;
    }
    if (tosnro_before_rename)
        tosnro_before_rename();
    if (::rename(kTemp, kFile) != 0) {
        ::unlink(kTemp);
        return 0;
    }
    // The directory is not synced: until it reaches the disk a power cut
    // leaves the old name in place, still the old number whole, and the
    // sale's own commit follows at once.
    return 0;
}

int32_t read_voucher_number_file()
{
    // One number: a FIFO, a device or a large file is no voucher file.
    int fd = kit::open_regular_file(kFile, 4096);
    if (fd < 0)
        return -1;
    std::FILE* f = ::fdopen(fd, "r");
    if (!f) {
        ::close(fd);
        return -1;
    }
    char line[12];  // at most 11 characters of the first line
    char* got = std::fgets(line, sizeof line, f);
    bool at_end = std::feof(f) != 0;
    std::fclose(f);
    if (!got || at_end)
        return -1;

    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            return -1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return -1;
    return static_cast<int32_t>(value);
}
