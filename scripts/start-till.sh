#!/bin/bash
# Starts the till in the sample shop directory (make run). Its databases are
# made only when the directory holds none: the work of an earlier run stays.
#   start-till.sh BUILD SHOP [OPTIONS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"; shop="$2"; shift 2
bash "$here/make-shop.sh" "$build" "$shop" --keep
tq1="$(cd "$build" && pwd)/till/tq1"
unset DBFPATH
cd "$shop" && exec "$tq1" "$@"
