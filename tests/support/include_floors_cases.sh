#!/bin/bash
# The include check on small trees: include_floors_cases.sh SRC builds, per
# case, a tree with the house's floor list and one source file, and expects
# include_floors.sh to pass or fail it.
set -uo pipefail
src="$1"
check="$src/tests/support/include_floors.sh"
work=$(mktemp -d /tmp/tq_floors.XXXXXX)
trap 'rm -rf "$work"' EXIT

# expected | file | what it includes
cases=(
  "pass|till/sale.cpp|cashday/runner.h databases/tq1db.h common/strings.h engine/db.h kit/kit.h"
  "pass|till/print/doc.cpp|till/print/doc_page.h"
  "pass|tools/tqdb.cpp|databases/tq5db.h engine/db.h kit/charset.h"
  "pass|tests/till/t.cpp|till/sale.h reports/dialog.h"
  "pass|bench/reports/b.cpp|reports/dialog.h"
  "pass|data/notes.txt|"
  "fail|stock/stock.cpp|till/sale.h reports/dialog.h"
  "fail|stock/stock.h|"
  "fail|reports/dialog.cpp|till/sale.h"
  "fail|common/strings.cpp|databases/tq1db.h"
  "fail|cashday/runner.cpp|reports/dialog.h"
  "fail|kit/kit.cpp|engine/db.h"
  "fail|databases/tq1db.cpp|tests/support/golden.h"
  "fail|tools/tqdb.cpp|kit/kit.h"
  "fail|tools/tqdb.cpp|common/strings.h"
)
bad=0
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r want file includes <<< "$c"
  tree="$work/$((n++))"
  mkdir -p "$tree/cmake" "$tree/$(dirname "$file")"
  cp "$src/cmake/floors.cmake" "$tree/cmake/"
  for inc in $includes; do echo "#include \"$inc\""; done > "$tree/$file"
  out=$(bash "$check" "$tree" 2>&1)
  rc=$?
  got=pass
  [ $rc -ne 0 ] && got=fail
  if [ "$got" != "$want" ]; then
    echo "$file including [$includes]: expected $want, got $got (exit $rc): $out"
    bad=1
  fi
done
[ $bad = 0 ] && echo "ok"
exit $bad
