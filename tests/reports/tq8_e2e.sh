#!/bin/bash
# tq8 and the till in a real terminal, in the sample shop as make shop makes
# it: tq8 opens today's cash day, the till sells on it, tq8 closes it.
#   tq8_e2e.sh TQ8 TQ1 TQDB DATA_DIR
set -u
tq8="$1"; tq1="$2"; tqdb="$3"; data="$4"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/sample_shop.sh
. "$here/../support/sample_shop.sh"

th_sample_shop tq8_e2e_shop "$tqdb" "$data"
today=$(date +%Y%m%d)
today_text=$(date +%d.%m.%Y)

# tq8 opens the day with the proposals (seller 0, today, the default float).
th_start -- "$tq8"
th_wait "Kassapäivät ja raportit" 15
th_keys k
th_wait "Kassapäivän avaus"
th_wait "F10=Avaa kassapäivä"
th_keys F10
th_wait "Kassapäivä $today_text avattu..."
th_wait_gone "avattu..."
th_keys l
rc=$(th_exit_code)
[ "$rc" = 0 ] || th_fail "tq8 exit code $rc, expected 0"
th_terminal_sane
grep -qE "^mpv dba=[0-9]+ kassapaiva=$today opened_by=\"0\" .*first_voucher=1 opening_float=50000 .*@connect=sys_pvm_2:0" \
  <<<"$("$tqdb" dump tq1db mpv)" || fail "day not opened: $("$tqdb" dump tq1db mpv)"

# The till finds the day open and sells on it: 18,90 in cash and by card.
th_start -- "$tq1"
th_wait "Q=POIS" 15
th_till_split_sale 1
th_till_quit_open tq1
grep -qE "myynti_nro=1 myynti_tapahtuma=1 cash_day=$today " <<<"$("$tqdb" dump tq1db myy)" \
  || fail "sale not stored on the day: $("$tqdb" dump tq1db myy)"

# tq8 closes it: the form shows the day's last voucher.
th_start -- "$tq8"
th_wait "Kassapäivät ja raportit" 15
th_keys s
th_wait "Kassapäivän sulkeminen"
th_wait "F10=Sulje kassapäivä"
th_screen | grep -qE "Kassapäivä +$today_text" || th_fail "the closing form's day"
th_screen | grep -qE "Viimeinen tosite +1 " || th_fail "the closing form's last voucher"
th_keys F10
th_wait "Kassapäivä $today_text suljettu..."
th_wait_gone "suljettu..."
th_keys l
rc=$(th_exit_code)
[ "$rc" = 0 ] || th_fail "tq8 exit code $rc, expected 0"
th_terminal_sane
day=$("$tqdb" dump tq1db mpv)
grep -qE "^mpv dba=[0-9]+ kassapaiva=$today .*closed_by=\"0\" closed_date=$today .*last_voucher=1 .*@connect=sys_pvm_3:0" \
  <<<"$day" || fail "day not closed: $day"
"$tqdb" check tq1db >/dev/null || fail "tqdb check tq1db"
echo "PASS tq8_e2e"
