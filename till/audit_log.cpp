/*
 * Appends records as comma-separated text lines to three log files, one each for cash days, sale
 * headers and sale lines. The writers take no arguments: they read the shared day_buffer,
 * sale_header_buffer and sale_line_buffer, so the caller must have the record there first. Each
 * writer puts its fields into one string, every field with a comma after it, and append_line
 * writes that string out. The result is 0 also when the switch is off or the file cannot be
 * written.
 */
#include "till/audit_log.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "kit/charset.h"
#include "till/tq1db.h"

// Off until read_option_string turns them on; the writers accept only the character '1'.
char day_log_switch = '0';
char sale_log_switch = '0';
char line_log_switch = '0';

namespace {

void number(std::string& line, int32_t value) {
    line += std::to_string(value);
    line += ',';
}

// A text field up to its NUL or its width, quoted, not escaped.
void text(std::string& line, const char* field, size_t width) {
    // A field that fills its whole width has no NUL, so strnlen stops at the width: a two-byte
    // code AB is read as two characters and no further.
    line += '"';
    line += kit::to_utf8(std::string_view(field, strnlen(field, width)));
    line += "\",";
}

void append_line(const char* file, std::string& line) {
    // Needs at least one field in line, since back() on an empty string is undefined.
    line.back() = '\n';  // the last separator becomes the line end
    // O_APPEND puts the line at the current end of the file, whoever wrote there last.
    int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0664);
    if (fd < 0) return;
    ssize_t w;
    do {
        w = ::write(fd, line.data(), line.size());
    } while (w < 0 && errno == EINTR);
    ::close(fd);
}

}  // namespace

int write_day_log() {
    if (day_log_switch != '1') return 0;
    const mpv& d = day_buffer;
    std::string line;
    number(line, d.kassapaiva);
    text(line, d.opened_by, sizeof d.opened_by);
    text(line, d.closed_by, sizeof d.closed_by);
    number(line, d.opened_date);
    number(line, d.opened_time);
    number(line, d.opening_float);
    number(line, d.first_voucher);
    number(line, d.closed_date);
    number(line, d.closed_time);
    number(line, d.last_voucher);
    text(line, d.cashier_code, sizeof d.cashier_code);
    append_line("pvm_rec.log", line);
    return 0;
}

int write_sale_log() {
    if (sale_log_switch != '1') return 0;
    const myy& h = sale_header_buffer;
    std::string line;
    number(line, h.myynti_nro);
    number(line, h.myynti_tapahtuma);
    number(line, h.cash_day);
    number(line, h.time_hhmm);
    number(line, h.manual_total);
    text(line, h.seller_code, sizeof h.seller_code);
    text(line, h.cashier_code, sizeof h.cashier_code);
    // The codes of all slots come as one group, followed by the amounts of the first three, so a
    // code and its amount are not neighbours in the line.
    for (const payment_slot& s : h.slot) text(line, s.method_code, sizeof s.method_code);
    for (int i = 0; i < 3; ++i) number(line, h.slot[i].amount);
    number(line, h.total);
    number(line, h.rounding);
    number(line, h.received);
    number(line, h.change_given);
    number(line, h.margin);
    text(line, h.extra_text, sizeof h.extra_text);
    append_line("myy_rec.log", line);
    return 0;
}

int write_line_log() {
    if (line_log_switch != '1') return 0;
    const tuo& t = sale_line_buffer;
    std::string line;
    text(line, t.product_code, sizeof t.product_code);
    number(line, t.myynti_nro);
    text(line, t.seller_code, sizeof t.seller_code);
    text(line, t.product_name, sizeof t.product_name);
    number(line, t.quantity);
    number(line, t.unit_price);
    number(line, t.line_total);
    number(line, t.cash_day);
    number(line, t.eri_day);
    append_line("tuo_rec.log", line);
    return 0;
}
