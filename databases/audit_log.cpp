/*
 * Appends one comma-separated text line per record to a log file, taking the values from the
 * shared record buffers for days, sale headers and sale lines. A writer must therefore be called
 * while its buffer still holds the record. Each writer first checks its own switch, then builds
 * the line through the two field helpers and hands it to append_line. The result is 0 whether or
 * not a line was written.
 */
#include "databases/audit_log.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <initializer_list>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "kit/charset.h"
#include "databases/tq1db.h"

// Only the character '1' turns a log on; all three start off.
char day_log_switch = '0';
char sale_log_switch = '0';
char line_log_switch = '0';

namespace {

void numbers(std::string& line, std::initializer_list<int32_t> values)
{
    // Each value leaves a comma behind it, which append_line relies on.
    for (int32_t v : values) {
        line += std::to_string(v);
        line += ',';
    }
}

// A text field up to its NUL or its width, quoted, not escaped.
void text(std::string& line, const char* field, size_t width)
{
    line += '"';
    line += kit::to_utf8(std::string_view(field, strnlen(field, width)));
    line += "\",";
}

void append_line(const char* file, std::string& line)
{
    // The line must hold at least one field, since back() needs a character to replace.
    line.back() = '\n';  // the last separator becomes the line end
    // O_APPEND places each write at the current end of the file, even when several processes log.
    int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0664);
    if (fd < 0)
        return;
    ssize_t w;
    // Repeats only a write that a signal interrupted before any byte was written.
    do {
        w = ::write(fd, line.data(), line.size());
    } while (w < 0 && errno == EINTR);
    ::close(fd);
}

}  // namespace

int write_day_log()
{
    if (day_log_switch != '1')
        return 0;
    const mpv& d = day_buffer;
    std::string line;
    numbers(line, {d.kassapaiva});
    text(line, d.opened_by, sizeof d.opened_by);
    text(line, d.closed_by, sizeof d.closed_by);
    numbers(line, {d.opened_date, d.opened_time, d.opening_float, d.first_voucher, d.closed_date,
                   d.closed_time, d.last_voucher});
    text(line, d.cashier_code, sizeof d.cashier_code);
    append_line("pvm_rec.log", line);
    return 0;
}

int write_sale_log()
{
    if (sale_log_switch != '1')
        return 0;
    const myy& h = sale_header_buffer;
    std::string line;
    numbers(line, {h.myynti_nro, h.myynti_tapahtuma, h.cash_day, h.time_hhmm, h.manual_total});
    text(line, h.seller_code, sizeof h.seller_code);
    text(line, h.cashier_code, sizeof h.cashier_code);
    // All method codes come before all amounts, so these two loops cannot be merged without
    // changing the column order.
    for (const payment_slot& s : h.slot)
        text(line, s.method_code, sizeof s.method_code);
    for (const payment_slot& s : h.slot)
        numbers(line, {s.amount});
    numbers(line, {h.total, h.rounding, h.received, h.change_given, h.margin});
    text(line, h.extra_text, sizeof h.extra_text);
    append_line("myy_rec.log", line);
    return 0;
}

int write_line_log()
{
    if (line_log_switch != '1')
        return 0;
    const tuo& t = sale_line_buffer;
    std::string line;
    text(line, t.product_code, sizeof t.product_code);
    numbers(line, {t.myynti_nro});
    text(line, t.seller_code, sizeof t.seller_code);
    text(line, t.product_name, sizeof t.product_name);
    numbers(line, {t.quantity, t.unit_price, t.line_total, t.cash_day, t.eri_day});
    append_line("tuo_rec.log", line);
    return 0;
}
