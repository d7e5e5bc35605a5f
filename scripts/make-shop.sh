#!/bin/bash
# The sample shop directory: the settings, help and screen files of data/ and
# the databases made from data/fixture/ with tqdb.
#   make-shop.sh BUILD SHOP         (make shop) makes the shop anew; refused,
#                                   with nothing changed, while a program has
#                                   one of its databases open
#   make-shop.sh BUILD SHOP --keep  (make run) brings the files of data/ up to
#                                   date; makes the databases only when SHOP
#                                   holds none, else leaves them as they are
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
tqdb="$(cd "$1" && pwd)/tools/tqdb"
shop="$2"
keep="${3:-}"
unset DBFPATH  # the databases are those of the shop directory
mkdir -p "$shop"
names=()
for f in "$repo"/data/fixture/*.txt; do
  [ -e "$f" ] && names+=("$(basename "$f" .txt)")
done

copy_data() { find "$repo/data" -maxdepth 1 -type f -exec cp {} "$shop"/ \; ; }

holds_databases() {
  [ -e "$shop/tqshop.db" ] && return 0
  for n in "${names[@]}"; do
    [ -e "$shop/$n" ] && return 0
  done
  return 1
}

if [ "$keep" = --keep ] && holds_databases; then
  copy_data
  echo "Kauppahakemisto $shop: tietokannat ennallaan"
  exit 0
fi

# Each database's lock, taken as the programs take it and held to the end:
# nothing is changed while a program has one open.
for n in "${names[@]}"; do
  [ -e "$shop/$n" ] || continue
  exec {fd}<"$shop/$n"
  if ! flock -n -x "$fd"; then
    echo "Tietokanta $n on ohjelman käytössä hakemistossa $shop: lopeta ohjelmat ensin." >&2
    echo "Kauppahakemistoa ei muutettu." >&2
    exit 1
  fi
done
# A sample shop starts without the logs and printouts of an earlier run.
rm -f "$shop"/*.log "$shop"/*.prn
copy_data
rm -f "$shop/tqshop.db" "$shop/tqshop.db-wal" "$shop/tqshop.db-shm"
for n in "${names[@]}"; do
  rm -f "$shop/$n" "$shop/$n-journal"
  (cd "$shop" && "$tqdb" init "$n" && "$tqdb" import "$n" "$repo/data/fixture/$n.txt")
done
echo "Kauppahakemisto valmis: $shop"
