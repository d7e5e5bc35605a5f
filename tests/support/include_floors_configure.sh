#!/bin/bash
# A library that links up a floor, across its own floor or to another
# program stops the configure: include_floors_configure.sh SRC configures a
# copy of the tree with one probe library per case and expects cmake to fail
# naming each probe.
set -uo pipefail
src="$1"
work=$(mktemp -d /tmp/tq_floors_cfg.XXXXXX)
trap 'rm -rf "$work"' EXIT
tar -C "$src" --exclude=./build --exclude=./shop --exclude=./.git -cf - . | tar -C "$work" -xf -

# folder | the library it links
cases=(
  "common|tq1db_lib"
  "databases|tq_cashday"
  "cashday|tq1_lib"
  "kit|tq_engine"
  "reports|tq1_print_lib"
  "products|tq7_lib"
  "tools|tq8_lib"
  "databases|tq_test_support"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r folder lib <<< "$c"
  source=$(cd "$work/$folder" && ls *.cpp | head -1)
  echo "tq_library(floor_probe_$n SOURCES $source LINKS $lib)" >> "$work/$folder/CMakeLists.txt"
  n=$((n + 1))
done
if out=$(cmake -S "$work" -B "$work/build" -DTQ_TESTS=ON 2>&1); then
  echo "configure succeeded with libraries linked across the floors"
  exit 1
fi
# cmake wraps its messages: one line, single spaces.
flat=$(tr -s ' \n' '  ' <<< "$out")
bad=0
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r folder lib <<< "$c"
  if ! grep -q "floor_probe_$n ($folder/) may not link $lib " <<< "$flat"; then
    echo "no floor error for $folder/ linking $lib"
    bad=1
  fi
  n=$((n + 1))
done
if [ $bad = 1 ]; then
  echo "$out" | tail -30
  exit 1
fi
echo "ok"
