#!/bin/bash
# The real till in a tmux terminal: tq1_e2e.sh TQ1 TQDB DATA_DIR
# A sample shop as scripts/make-shop.sh prepares it, with a cash day of today open.
set -u
tq1="$1"; tqdb="$2"; data="$3"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/sample_shop.sh
. "$here/../support/sample_shop.sh"

th_sample_shop tq1_e2e_shop "$tqdb" "$data"
th_open_today "$tqdb"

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
th_wait "Tosite:         1"
th_keys Enter
th_type "1001"
th_keys Enter
th_wait "Kahvi Aamu Paahto 500 g"
line=$(th_screen | grep -F "Kahvi Aamu Paahto 500 g")
grep -qE "1001 +Kahvi Aamu Paahto 500 g +1 +18,90 +18,90" <<<"$line" || th_fail "sale line: $line"
th_wait "YHTEENSÄ:         18,90"

th_keys Escape
th_wait_gone "Myyjä:"

# A sale stored: 18,90 paid 8,90 in cash and 10,00 by card, 20,00 handed over.
th_till_split_sale 1
# The next sale is proposed the next voucher.
th_keys M
th_wait "Tosite:         2"
th_keys Escape
th_wait_gone "Myyjä:"

# The sale again from UUSIKUITTI, as a receipt marked "Kaksoiskuitti".
th_keys U
th_wait "Tapahtuma:       MYYNTI"
th_keys Enter Enter
th_wait_gone "Kuitti nro:"
grep -qa "Kaksoiskuitti" LPT1.prn || fail "no reprint on LPT1: $(ls)"
# Its archive voucher on the invoice printer, from the day's vouchers proposed.
before=$(grep -ac "Kahvi Aamu Paahto" PRN.prn)
th_keys R
th_wait "Ensimmäinen tosite:    1"
th_keys F10
th_wait_gone "Ensimmäinen tosite:"
[ "$(grep -ac "Kahvi Aamu Paahto" PRN.prn)" = $((before + 1)) ] || fail "no archive voucher on PRN"
# A second sale voided at once, cash taken out and a payment on account.
th_till_void_cash_out_and_payment

th_till_quit_open tq1
th_terminal_sane
th_wait "Kassapäivä jäi avoimeksi..."
grep -qE "^a [0-9.]{10} [0-9:]{8} / $(date +%Y%m%d) $" aloitus.log || { echo "FAIL: aloitus.log: $(cat aloitus.log)"; exit 1; }
grep -qE "^s [0-9.]{10} [0-9:]{8} / $(date +%Y%m%d) $" aloitus.log || { echo "FAIL: aloitus.log: $(cat aloitus.log)"; exit 1; }
# The sale in the databases, read after the till let them go.
dump=$("$tqdb" dump tq1db myy 2>&1) || fail "tqdb dump: $dump"
grep -qE '^myy dba=[0-9]+ myynti_nro=1 myynti_tapahtuma=1 .*seller_code="0" cashier_code="0" slot\[0\]\.method_code="KÄTE" slot\[0\]\.amount=890 slot\[1\]\.method_code="PANK" slot\[1\]\.amount=1000 .*total=1890 rounding=0 received=2000 change_given=1110 ' <<<"$dump" \
  || fail "stored header: $dump"
lines=$("$tqdb" dump tq1db tuo 2>&1)
grep -qE '^tuo dba=[0-9]+ product_code="1001" product_name="Kahvi Aamu Paahto 500 g" .*quantity=1 unit_price=1890 line_total=1890 .*line_margin=470 line_vat=340 ' <<<"$lines" \
  || fail "stored line: $lines"
grep -qE 'tuotekdi="1001" .*varasto_kpl=47 ' <<<"$("$tqdb" dump tq5db tuote_rec)" || fail "stock not lowered"
for want in 'myynti_nro=2 myynti_tapahtuma=11 .*total=1890 ' \
            'myynti_nro=3 myynti_tapahtuma=10 .*slot\[0\]\.amount=-1890 .*total=-1890 .*margin=-470 net_total=-1550 ' \
            'myynti_nro=4 myynti_tapahtuma=5 .*slot\[0\]\.method_code="KÄTE" slot\[0\]\.amount=-5000 .*total=-5000 ' \
            'myynti_nro=5 myynti_tapahtuma=2 .*slot\[0\]\.amount=1000 .*total=1000 rounding=0 received=1000 '; do
  grep -qE "^myy dba=[0-9]+ $want" <<<"$dump" || fail "stored header $want: $dump"
done
# The voucher file follows the sales and their copies only.
[ "$(cat tosnro.log)" = 3 ] || fail "tosnro.log: $(cat tosnro.log)"
echo "PASS tq1_e2e"
