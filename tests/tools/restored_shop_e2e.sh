#!/bin/bash
# A shop restored from its shop file alone (the lock files lost, as when only
# tqshop.db was backed up): `tqdb init` of each database is refused in one
# line, every program opens the shop in a real terminal, and no record is lost.
#   restored_shop_e2e.sh TQ1 TQ5 TQ7 TQ8 TQDB DATA_DIR
set -u
tq1="$1"; tq5="$2"; tq7="$3"; tq8="$4"; tqdb="$5"; data="$6"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/sample_shop.sh
. "$here/../support/sample_shop.sh"

names="tq1db tq5db tq7db tq9db tqXdb"
th_sample_shop restored_shop "$tqdb" "$data"
th_open_today "$tqdb"
for n in $names; do
  "$tqdb" dump "$n" > "$n.before" || fail "dump $n"
done
[ -s tq5db.before ] && [ -s tq7db.before ] || fail "the sample shop has no records"
lose_lock_files() { rm -f $names; }

lose_lock_files
for n in $names; do
  out=$("$tqdb" init "$n" 2>&1)
  rc=$?
  [ "$rc" = 1 ] || fail "tqdb init $n: exit $rc, expected 1: $out"
  [ "$(wc -l <<<"$out")" = 1 ] && grep -qF "$n exists already in" <<<"$out" \
    || fail "tqdb init $n said: $out"
done
"$tqdb" init $names 2>/dev/null && fail "tqdb init of every name: exit 0"

# Each program opens the shop with its lock files lost and ends normally.
lose_lock_files
th_start -- "$tq1"
th_wait "Q=POIS" 15
th_till_quit_open tq1
th_cleanup

# Each program starts without lock files, shows its menu and leaves with "l".
for started in "$tq5:Tuoterekisteri" "$tq7:Parametrien ylläpito" "$tq8:Kassapäivät ja raportit"; do
  lose_lock_files
  th_start -- "${started%%:*}"
  th_wait "${started#*:}" 15
  th_keys l
  rc=$(th_exit_code)
  [ "$rc" = 0 ] || th_fail "${started%%:*} exit code $rc"
  th_cleanup
done

for n in $names; do
  "$tqdb" dump "$n" | cmp -s - "$n.before" || fail "$n changed: $(diff <("$tqdb" dump "$n") "$n.before")"
  "$tqdb" check "$n" >/dev/null || fail "tqdb check $n"
done
echo "PASS restored_shop_e2e"
