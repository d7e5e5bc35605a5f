#!/bin/bash
# Makes a sample shop directory anew: the settings, help and screen files of
# data/ and the databases made from data/fixture/ with tqdb.
set -euo pipefail
tqdb="$(cd "$1" && pwd)/tools/tqdb"
shop="$2"
mkdir -p "$shop"
# A sample shop starts without the logs and printouts of an earlier run.
rm -f "$shop"/*.log "$shop"/*.prn
find data -maxdepth 1 -type f -exec cp {} "$shop"/ \;
fixtures="$(pwd)/data/fixture"
for f in "$fixtures"/*.txt; do
  [ -e "$f" ] || continue
  name=$(basename "$f" .txt)
  rm -f "$shop/$name" "$shop/$name-journal"
  (cd "$shop" && "$tqdb" init "$name" && "$tqdb" import "$name" "$f")
done
echo "Kauppahakemisto valmis: $shop"
