#!/bin/bash
# A library left out of the build stops the configure: configure_test.sh SRC
# configures a copy of the tree whose cash-day module builds nothing and
# expects cmake to fail naming the missing library.
set -uo pipefail
src="$1"
work=$(mktemp -d /tmp/tq_configure.XXXXXX)
trap 'rm -rf "$work"' EXIT
tar -C "$src" --exclude=./build --exclude=./shop --exclude=./.git -cf - . | tar -C "$work" -xf -
echo "# left out" > "$work/cashday/CMakeLists.txt"
if out=$(cmake -S "$work" -B "$work/build" -DTQ_TESTS=ON 2>&1); then
  echo "configure succeeded without the cash-day module"
  exit 1
fi
if ! grep -q "needs the library tq_cashday" <<< "$out"; then
  echo "configure failed for another reason:"
  echo "$out" | tail -20
  exit 1
fi
echo "ok"
