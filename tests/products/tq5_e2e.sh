#!/bin/bash
# tq5 in a real tmux terminal in a shop made like the sample shop: a product
# added in tq5 is sold by its code in tq1 right after.
#   tq5_e2e.sh TQ5 TQ1 TQDB DATA_DIR
set -u
tq5="$1"; tq1="$2"; tqdb="$3"; data="$4"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/sample_shop.sh
. "$here/../support/sample_shop.sh"

th_sample_shop tq5_e2e_shop "$tqdb" "$data"
th_open_today "$tqdb"

# tq5: a new product, stored with F10.
th_start -- "$tq5"
th_wait "TQ5: versio 3.11 (315)"
th_wait "Tuoterekisteri" 15
th_keys t
th_wait "Tuotetiedot"
th_wait "Kahvi Aamu Paahto 500 g"
th_keys u
th_wait_gone "Kahvi Aamu Paahto 500 g"
th_type "7001"
th_keys Tab
th_type "6410000070014"
th_keys Tab
th_type "piimä 1 l"
th_keys Tab
th_type "700001001"
th_keys Tab Tab Tab Tab Tab
th_type "3,95"
th_keys F10
th_wait "Piimä 1 l"
th_keys l
th_wait_gone "Tuotetiedot"
th_keys l
rc=$(th_exit_code)
[ "$rc" = 0 ] || th_fail "tq5 exit code $rc, expected 0"
th_terminal_sane
th_cleanup
grep -qE 'tuotekdi="7001" EANkoodi="6410000070014" nimike="Piimä 1 l" LAJITTELUKDI="700-001-001" .*OVH=395 ' \
  <<<"$("$tqdb" dump tq5db tuote_rec)" || fail "product not stored: $("$tqdb" dump tq5db tuote_rec)"

# tq1 sells it by code.
th_start -- "$tq1"
th_wait "Q=POIS" 15
th_keys M
th_wait "Myyjä:"
th_keys Enter
th_type "7001"
th_keys Enter
th_wait "Piimä 1 l"
line=$(th_screen | grep -F "Piimä 1 l")
grep -qE "7001 +Piimä 1 l +1 +3,95 +3,95" <<<"$line" || th_fail "sale line: $line"
th_keys Escape
th_wait_gone "Myyjä:"
th_till_quit_open tq1
echo "PASS tq5_e2e"
