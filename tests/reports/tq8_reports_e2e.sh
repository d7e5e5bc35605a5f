#!/bin/bash
# A day of the till, then every report of tq8 from its dialog to a file, in
# a real terminal: tq8_reports_e2e.sh TQ1 TQ8 TQDB DATA_DIR
set -u
tq1="$1"; tq8="$2"; tqdb="$3"; data="$4"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/sample_shop.sh
. "$here/../support/sample_shop.sh"

th_sample_shop tq8_e2e_shop "$tqdb" "$data"
today=$(date +%Y%m%d)
th_open_today "$tqdb" opening_float=50000

# The till: 18,90 paid 8,90 in cash and 10,00 by bank card, 20,00 handed over.
th_start -- "$tq1"
th_wait "Q=POIS" 15
th_till_split_sale 1
# A second sale voided at once (its copy takes voucher 3), 50,00 taken out
# of the drawer, then 10,00 paid in on account.
th_till_void_cash_out_and_payment
th_till_quit_open tq1
th_cleanup

# tq8: every report of the day, each into a file of its own; the dialog
# keeps its values from one report to the next.
report() {
  th_type "$1"
  th_keys F10
  th_wait "tulostiedoston nimi"
  th_type "$2"
  th_keys Enter
  th_wait "Tahdotko jatkaa"
}
th_start -- "$tq8"
th_wait "Lopetus" 15
th_keys R
th_wait "Raportin valinta"
th_type "KASSALAS"
th_keys Tab Tab
th_type "TIEDOSTO"
th_keys S-Tab S-Tab
report "KASSALAS" kassa.txt
th_keys k
report "MYYJAYHD" myyjat.txt
th_keys k
report "KUMKASSA" kumkassa.txt
th_keys k
report "KUMMYYJA" kummyyja.txt
th_keys e
th_wait "Lopetus"
th_keys L
[ "$(th_exit_code)" = 0 ] || fail "tq8 did not end with 0"
th_terminal_sane

[ -f kassa.txt ] || fail "no kassa.txt"
# The till's posting as stored, and the statement's lines of it.
dump=$("$tqdb" dump tq1db myy)
grep -qE 'slot\[0\]\.amount=890 slot\[1\]\.method_code="PANK" slot\[1\]\.amount=1000 .*total=1890 ' <<<"$dump" \
  || fail "the till stored: $dump"
expect() {
  grep -qE "^ {8}$1 +$2 +$3\$" kassa.txt || fail "line '$1' should be $2 / $3: $(grep -E "^ {8}$1" kassa.txt)"
}
# By hand: cash 8,90 - 50,00 + 10,00; the voided sale and its copy count
# nowhere; to the bank the cash and the card.
expect "Käteistä" "-31,10" 3
expect "Pankkikortti" "10,00" 1
expect "Viedään pankkiin" "-21,10" 4
expect "Pohjakassa" "500,00" 1
expect "Käteisvarat" "478,90" 5
expect "Suoritukset kassaan" "10,00" 1
expect "Kassasta maksut" "-50,00" 1
expect "Päivän nettomyynti" "18,90" 1
for row in "3 +korjau +1 +-18,90" "4 +otto +1 +-50,00" "5 +suorit +1 +10,00"; do
  grep -qE "^ +$row Kassa$" kassa.txt || fail "document row '$row': $(cat kassa.txt)"
done
grep -qE "^ {8}Tarkastettu " kassa.txt || fail "the day does not balance: $(cat kassa.txt)"
grep -qF "$(date +%d.%m.%Y)" kassa.txt || fail "no day in the title"
[ ! -e KUMKASSA.LOG ] || fail "KUMKASSA.LOG written: $(cat KUMKASSA.LOG)"
"$tqdb" dump tq9db | grep -qE "^KumKassaLask dba=[0-9]+ kum_kl_key=$today .*pankkiin_mk=-2110 " || fail "stored: $("$tqdb" dump tq9db)"
# The seller summary and the cumulative reports of the same day (its cash
# and cheques leave the cash taken out aside).
for f in myyjat.txt kumkassa.txt kummyyja.txt; do [ -f "$f" ] || fail "no $f"; done
grep -qE "^ {8}0  Kassa$" myyjat.txt || fail "seller block: $(cat myyjat.txt)"
grep -qE "^ {8}Myynti +18,90 Mk Kate " myyjat.txt || fail "seller sums: $(cat myyjat.txt)"
grep -qE "^ {8}1001 +Kahvi Aamu Paahto 500 g +1 +18,90 " myyjat.txt || fail "product line"
grep -qE "^ +$(date +%d.%m.%Y) +18,90 +10,00 +0,00 +0,00 +-21,10$" kumkassa.txt \
  || fail "cumulative cash line: $(cat kumkassa.txt)"
grep -qE "^ {8}Yhteensä +18,90 " kummyyja.txt || fail "sellers' total: $(cat kummyyja.txt)"
grep -qE "^ {8}99 Koko yritys yhteensä$" kummyyja.txt || fail "all sellers: $(cat kummyyja.txt)"
"$tqdb" check tq9db >/dev/null || fail "tqdb check tq9db"
echo "PASS tq8_reports_e2e"
