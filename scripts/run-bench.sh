#!/bin/bash
# Runs every benchmark binary of the release build.
set -euo pipefail
bin="$1"
found=0
for b in "$bin"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b"
done
[ $found -eq 1 ] || echo "Ei vertailuajoja rakennettuna."
