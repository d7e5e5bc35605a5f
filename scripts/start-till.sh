#!/bin/bash
# Starts the till in the sample shop directory.
set -euo pipefail
bin="$1"; shop="$2"; shift 2
if [ -x "$bin/till/tq1" ]; then
  cd "$shop" && exec "../$bin/till/tq1" "$@"
fi
echo "Kassaohjelmaa tq1 ei ole vielä rakennettu; tarkistetaan kauppahakemiston tietokannat."
if [ -x "$bin/tools/tqdb" ]; then
  cd "$shop"
  for db in tq1db tq5db tq7db; do
    [ -e "$db" ] && "../$bin/tools/tqdb" check "$db"
  done
fi
