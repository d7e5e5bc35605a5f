#!/bin/bash
# End-to-end: tq7 in a fresh shop directory under tmux.
#   tq7_e2e.sh CASE PATH-TO-TQ7 PATH-TO-TQDB DATA-DIR
set -u
case_name="$1"
tq7="$2"
tqdb="$3"
data="$4"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/tmux_harness.sh
. "$here/../support/tmux_harness.sh"

shop=$(mktemp -d /tmp/tq7_shop.XXXXXX)
trap 'th_cleanup; rm -rf "$shop"' EXIT
cp "$data/tq7.dlb" "$data/tq70.hlp" "$data/tq70.cho" "$shop"/
(cd "$shop" && DBFPATH= "$tqdb" init tq7db) >/dev/null || { echo "FAIL: tqdb init"; exit 1; }
cd "$shop" || exit 1
export DBFPATH="$shop"

start_tq7() {
  th_start -- "$tq7"
  th_wait "TQ7 ver. 3.10"
  th_wait "Parametrien ylläpito"
}

case "$case_name" in
  enter_method_and_seller)
    start_tq7
    # Maksutavat (its letter is T), one method into the first row.
    th_keys t
    th_wait "Maksutavat"
    th_wait "F10=Tallenna"
    th_type "käte"
    th_keys Tab
    th_type "Käteinen"
    th_keys F10
    th_wait "Talletetaanko tiedot?"
    th_keys k
    th_wait "Tiedot päivitetty tietokantaan..."
    th_wait_gone "Tiedot päivitetty tietokantaan..."
    # Myyjät, one seller.
    th_keys m
    th_wait "Koodi  Nimi"
    th_type "1"
    th_keys Tab
    th_type "Maija Myyjä"
    th_keys Escape
    th_wait "Talletetaanko tiedot?"
    th_keys k
    th_wait "Tiedot päivitetty tietokantaan..."
    th_wait_gone "Koodi  Nimi"
    th_keys l
    rc=$(th_exit_code)
    [ "$rc" = 0 ] || th_fail "exit code $rc, expected 0"
    th_terminal_sane
    dump=$("$tqdb" dump tq7db)
    grep -qF 'mtapakoodi="KÄTE" method_name="Käteinen"' <<<"$dump" || { echo "FAIL: method not stored:"; echo "$dump"; exit 1; }
    grep -qF 'seller_code="1" seller_name="Maija Myyjä"' <<<"$dump" || { echo "FAIL: seller not stored:"; echo "$dump"; exit 1; }
    ;;
  abandon_and_locked)
    # A changed form answered "Ei" stores nothing; a second tq7 is refused.
    start_tq7
    th_keys o
    th_wait "Oletusarvot"
    th_type "22,00"
    th_keys Escape
    th_wait "Talletetaanko tiedot?"
    th_keys e
    th_wait "Tietoja ei päivitetty tietokantaan..."
    # The second one runs headless: Enter closes the engine's error window.
    echo ENTER > "$shop/keys"
    second=$(TQ_KIT=headless TQ_KEYS="$shop/keys" "$tq7" 2>&1); src=$?
    [ "$src" = 1 ] || th_fail "second tq7 exit code $src, expected 1"
    grep -qF "parametritietokannan avauksessa" <<<"$second" || th_fail "second tq7 said: $second"
    th_keys l
    rc=$(th_exit_code)
    [ "$rc" = 0 ] || th_fail "exit code $rc, expected 0"
    th_terminal_sane
    dump=$("$tqdb" dump tq7db)
    [ -z "$dump" ] || { echo "FAIL: something was stored:"; echo "$dump"; exit 1; }
    ;;
  *)
    echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS $case_name"
