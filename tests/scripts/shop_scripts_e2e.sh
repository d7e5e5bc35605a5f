#!/bin/bash
# The scripts of `make shop` and `make run` on shops in scratch directories:
# make shop refuses, changing nothing, while a program has a database of the
# shop open; make run twice keeps the sale of the first run.
#   shop_scripts_e2e.sh BUILD SCRIPTS_DIR
set -u
build="$1"; scripts="$2"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/sample_shop.sh
. "$here/../support/sample_shop.sh"
tqdb="$build/tools/tqdb"
names="tq1db tq5db tq7db tq9db tqXdb"
made=$(mktemp -d /tmp/shop_scripts.XXXXXX)
holder=""
trap 'th_cleanup; [ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$made"' EXIT

dumps() { for n in $names; do (cd "$1" && "$tqdb" dump "$n") || echo "no $n"; done; }

# make shop while a database is held: by the till in a real terminal, and by
# a lock taken on each database in turn.
shop="$made/shop"
bash "$scripts/make-shop.sh" "$build" "$shop" >/dev/null || fail "make shop"
echo "kept" > "$shop/earlier.log"
before=$(dumps "$shop")
grep -q '^tuote_rec ' <<<"$before" || fail "no products in the sample shop"
cd "$shop" || exit 1
th_start -- "$build/till/tq1"
th_wait "Avaatko kassapäivän?" 15
out=$(bash "$scripts/make-shop.sh" "$build" "$shop" 2>&1) && fail "make shop with the till running: exit 0"
grep -qF "Kauppahakemistoa ei muutettu." <<<"$out" || fail "make shop said: $out"
th_keys e
th_exit_code >/dev/null
th_cleanup
for n in $names; do
  (exec 9<"$shop/$n" && flock -n 9 && touch "$made/held.$n" && exec sleep 60) &
  holder=$!
  for ((i = 0; i < 100; i++)); do
    [ -e "$made/held.$n" ] && break
    sleep 0.05
  done
  [ -e "$made/held.$n" ] || fail "no lock on $n"
  out=$(bash "$scripts/make-shop.sh" "$build" "$shop" 2>&1) && fail "make shop with $n held: exit 0"
  grep -qF "Tietokanta $n on ohjelman käytössä" <<<"$out" || fail "make shop with $n held said: $out"
  kill "$holder"
  wait "$holder" 2>/dev/null
  holder=""
done
[ "$(dumps "$shop")" = "$before" ] || fail "the databases changed: $(diff <(dumps "$shop") <(echo "$before"))"
[ "$(cat earlier.log)" = kept ] || fail "the log went"
bash "$scripts/make-shop.sh" "$build" "$shop" >/dev/null || fail "make shop with nothing held"
[ -e earlier.log ] && fail "make shop left the log of an earlier run"
cd "$made" || exit 1

# make run twice: the first makes the shop and the day, sells; the second
# finds them as they were.
shop="$made/run"
th_start -- bash "$scripts/start-till.sh" "$build" "$shop"
th_wait "Avaatko kassapäivän?" 15
th_keys k
th_wait "F10"
th_keys F10
th_wait "Q=POIS" 15
th_till_split_sale 1
th_till_quit_open "first run"
th_cleanup
sale=$(cd "$shop" && "$tqdb" dump tq1db myy)
grep -q "myynti_nro=1 " <<<"$sale" || fail "the sale was not stored: $sale"
th_start -- bash "$scripts/start-till.sh" "$build" "$shop"
th_wait "Q=POIS" 15
th_keys M
th_wait "Tosite:         2"
th_keys Escape
th_wait_gone "Myyjä:"
th_till_quit_open "second run"
[ "$(cd "$shop" && "$tqdb" dump tq1db myy)" = "$sale" ] || fail "the sale of the first run is gone"
echo "PASS shop_scripts_e2e"
