#!/bin/bash
# Starts the till in the sample shop directory.
set -euo pipefail
tq1="$(cd "$1" && pwd)/till/tq1"
shop="$2"; shift 2
cd "$shop" && exec "$tq1" "$@"
