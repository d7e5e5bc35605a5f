# Sourced by the tmux tests after tmux_harness.sh: a sample shop as
# scripts/make-shop.sh makes it, in a scratch directory removed at exit.
#   th_sample_shop PREFIX TQDB DATA_DIR   makes it and enters it ($shop)
#   th_open_today TQDB [FIELD=VALUE...]   opens a cash day of today in tq1db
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
