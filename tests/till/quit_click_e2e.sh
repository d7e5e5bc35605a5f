#!/bin/bash
# The mouse in a real terminal: "Q=POIS" asks "Suljetaanko kassapäivä?", a
# click beside the buttons does nothing, a click on EI leaves the day open.
# quit_click_e2e.sh TQ1 TQDB DATA_DIR
set -u
tq1="$1"; tqdb="$2"; data="$3"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/sample_shop.sh
. "$here/../support/sample_shop.sh"

# A left press and release at a screen cell (row and column from 0) as the
# terminal sends them in its X10 mouse mode, which the till turned on.
click() {
  local b x y
  x=$(printf "\\$(printf %03o $(($2 + 33)))")
  y=$(printf "\\$(printf %03o $(($1 + 33)))")
  for b in ' ' '#'; do
    th_type $'\e[M'"$b$x$y"
  done
}

th_sample_shop tq1_click_shop "$tqdb" "$data"
th_open_today "$tqdb"

th_start -- "$tq1"
th_wait "Q=POIS" 15
th_keys Q
th_wait "Suljetaanko kassapäivä?"
[ "$(th_tmux display-message -p -t t '#{mouse_standard_flag}')" = "1" ] ||
  th_fail "the till did not turn the terminal's mouse mode on"
row=$(th_screen | grep -n " EI " | head -1 | cut -d: -f1)
line=$(th_screen | sed -n "${row}p")
prefix=${line%% EI *}
row=$((row - 1)); col=${#prefix}
[ "$row" = 15 ] && [ "$col" = 40 ] || th_fail "EI at $row,$col, expected 15,40"
click 15 45   # beside EI
click 13 20   # on the question
sleep 0.3
th_screen | grep -qF "Suljetaanko kassapäivä?" || th_fail "a click beside the buttons answered"
click "$row" $((col + 2))
rc=$(th_exit_code)
[ "$rc" = 0 ] || th_fail "exit code $rc, expected 0"
th_terminal_sane
[ "$(th_tmux display-message -p -t t '#{mouse_standard_flag}#{mouse_any_flag}')" = "00" ] ||
  th_fail "the terminal was left in mouse mode"
th_wait "Kassapäivä jäi avoimeksi..."
"$tqdb" dump tq1db mpv | grep -q "kassapaiva=$(date +%Y%m%d)" || fail "no day of today"
echo "mouse click ok"
