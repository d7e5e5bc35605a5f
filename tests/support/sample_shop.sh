# Sourced by the tmux tests of the shop's programs: the harness in a UTF-8
# locale, and a sample shop as scripts/make-shop.sh makes it, in a scratch
# directory removed at exit.
#   th_sample_shop PREFIX TQDB DATA_DIR   makes it and enters it ($shop)
#   th_open_today TQDB [FIELD=VALUE...]   opens a cash day of today in tq1db
export LC_ALL=C.UTF-8
# shellcheck source=tmux_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"

fail() { echo "FAIL: $*"; exit 1; }

th_sample_shop() {
  local prefix="$1" tqdb="$2" data="$3" f name
  shop=$(mktemp -d "/tmp/${prefix}.XXXXXX")
  trap 'th_cleanup; rm -rf "$shop"' EXIT
  cp -r "$data"/. "$shop"/
  cd "$shop" || exit 1
  for f in "$data"/fixture/*.txt; do
    name=$(basename "$f" .txt)
    rm -f "$name"
    "$tqdb" init "$name" >/dev/null && "$tqdb" import "$name" "$f" >/dev/null || fail "fixture $name"
  done
}

th_open_today() {
  local tqdb="$1"
  shift
  echo "mpv dba=d kassapaiva=$(date +%Y%m%d) opened_by=\"0\" first_voucher=1 $* @connect=sys_pvm_2:0" > day.txt
  "$tqdb" import tq1db day.txt >/dev/null || fail "open day"
}

# At the till's menu bar: sale VOUCHER of product 1001, 18,90 paid 8,90 in
# cash and 10,00 by card, 20,00 handed over; back at the menu bar.
th_till_split_sale() {
  th_keys M
  th_wait "Tosite:         $1"
  th_keys Enter
  th_type "1001"
  th_keys Enter Enter Enter Enter
  th_wait "Maksutapa"
  th_type "8,90"
  th_keys Enter Enter Enter Enter Enter
  th_type "20"
  th_keys Enter
  th_wait "11,10"
  th_screen | grep -qE "Takaisin: +11,10" || th_fail "change"
  th_keys F10
  th_wait_gone "Myyjä:"
}

# At the till's menu bar after sale 1: sale 2 voided at once (its copy takes
# voucher 3), 50,00 taken out of the drawer (voucher 4), then 10,00 paid in
# on account; back at the menu bar.
th_till_void_cash_out_and_payment() {
  th_keys M
  th_wait "Tosite:         2"
  th_keys Enter
  th_type "1001"
  th_keys Enter
  th_wait "Kahvi Aamu Paahto 500 g"
  th_keys F10
  th_wait_gone "Myyjä:"
  th_keys I
  th_wait "Kassanhoitaja 0"
  th_wait "Kuitti          2"
  th_keys Enter Enter
  th_wait "Tahdotko todella mitätöidä"
  th_keys k
  th_wait "Myynti mitätöity..."
  th_wait_gone "Myynti mitätöity..."
  th_keys O
  th_wait "Otto vai pano:"
  th_wait "Tosite:         4"
  th_keys Enter Enter
  th_type "0"
  th_keys Enter
  th_tmux send-keys -t t -l -- "-50"
  th_keys F10
  th_wait_gone "Otto vai pano:"
  th_keys S
  th_wait "Laskun tosite:"
  th_keys Enter Enter Enter
  th_type "10"
  th_keys F10
  th_wait_gone "Laskun tosite:"
}

# At the till's menu bar: "Q=POIS" answered EI, the day left open; the till
# must end with 0 (WHAT names the run in the failure).
th_till_quit_open() {
  local rc
  th_keys Q
  th_wait "Suljetaanko kassapäivä?"
  th_keys e
  rc=$(th_exit_code)
  [ "$rc" = 0 ] || th_fail "$1: exit code $rc, expected 0"
}
