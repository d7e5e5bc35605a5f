#!/bin/bash
# The real till in a tmux terminal: tq1_e2e.sh TQ1 TQDB DATA_DIR
# A sample shop as scripts/make-shop.sh prepares it, with a cash day of today open.
set -u
tq1="$1"; tqdb="$2"; data="$3"
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8
# shellcheck source=../kit_core/tmux_harness.sh
. "$here/../kit_core/tmux_harness.sh"

shop=$(mktemp -d /tmp/tq1_e2e_shop.XXXXXX)
trap 'th_cleanup; rm -rf "$shop"' EXIT
cp -r "$data"/. "$shop"/
cd "$shop" || exit 1
for f in "$data"/fixture/*.txt; do
  name=$(basename "$f" .txt)
  rm -f "$name"
  "$tqdb" init "$name" >/dev/null && "$tqdb" import "$name" "$f" >/dev/null || { echo "FAIL: fixture $name"; exit 1; }
done
echo "mpv dba=d kassapaiva=$(date +%Y%m%d) opened_by=\"0\" first_voucher=1 @connect=sys_pvm_2:0" > day.txt
"$tqdb" import tq1db day.txt >/dev/null || { echo "FAIL: open day"; exit 1; }

th_start -- "$tq1"
th_wait "Q=POIS" 15
bar=$(th_screen | head -1)
for item in "1 MYYNTI" "8 UUSIKUITTI" "19 SUORITUS" "28 MITÄTÖI" "36 OTTO" "41 ARKISTOINTI" "53 TIEDOITUS" "63 Q=POIS"; do
  col=${item%% *}; label=${item#* }
  [ "${bar:$col:${#label}}" = "$label" ] || th_fail "'$label' not at column $col: '$bar'"
done
th_wait "Tuotteiden myynti"

th_keys M
th_wait "Myyjä:"
th_wait "Tosite:        1"
th_keys Enter
th_type "1001"
th_keys Enter
th_wait "Kahvi Juhla Mokka 500 g"
line=$(th_screen | grep -F "Kahvi Juhla Mokka 500 g")
grep -qE "1001 +Kahvi Juhla Mokka 500 g +1 +18,90 +18,90" <<<"$line" || th_fail "sale line: $line"
th_wait "YHTEENSÄ:         18,90"

th_keys Escape
th_wait_gone "Myyjä:"
th_keys Q
th_wait "Suljetaanko kassapäivä?"
th_keys e
rc=$(th_exit_code)
[ "$rc" = 0 ] || th_fail "exit code $rc, expected 0"
th_terminal_sane
th_wait "Kassapäivä jäi avoimeksi..."
grep -qE "^a [0-9.]{10} [0-9:]{8} / $(date +%Y%m%d) $" aloitus.log || { echo "FAIL: aloitus.log: $(cat aloitus.log)"; exit 1; }
grep -qE "^s [0-9.]{10} [0-9:]{8} / $(date +%Y%m%d) $" aloitus.log || { echo "FAIL: aloitus.log: $(cat aloitus.log)"; exit 1; }
echo "PASS tq1_e2e"
