#!/bin/bash
# Prepares a sample shop directory from data/ and the fixtures made with tqdb import.
set -euo pipefail
bin="$1"; shop="$2"
mkdir -p "$shop"
cp -r data/. "$shop"/ 2>/dev/null || true
if [ -x "$bin/tools/tqdb" ] && [ -d data/fixture ]; then
  for f in data/fixture/*.txt; do
    [ -e "$f" ] || continue
    name=$(basename "$f" .txt)
    rm -f "$shop/$name"
    (cd "$shop" && "../$bin/tools/tqdb" init "$name" && "../$bin/tools/tqdb" import "$name" "../$f")
  done
fi
echo "Kauppahakemisto valmis: $shop"
