#!/bin/bash
# The include rule of the house: a folder includes only from the floors below
# it and from itself; programs never include each other.
#   include_floors.sh SRC
set -uo pipefail
cd "$1" || exit 2
# Each folder and the folders it may include from.
declare -A allowed=(
  [engine]="engine"
  [kit]="kit"
  [common]="common engine kit"
  [databases]="databases common engine kit"
  [cashday]="cashday databases common engine kit"
  [till]="till databases cashday common engine kit"
  [products]="products databases common engine kit"
  [params]="params databases common engine kit"
  [reports]="reports databases cashday common engine kit"
  [tools]="tools databases engine kit"
)
bad=0
for dir in "${!allowed[@]}"; do
  [ -d "$dir" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    inc=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<< "$hit")
    top=${inc%%/*}
    [ "$top" = "$inc" ] && continue  # a file of the same folder
    ok=0
    for a in ${allowed[$dir]}; do [ "$top" = "$a" ] && ok=1; done
    if [ $ok = 0 ]; then
      echo "$file includes $inc"
      bad=1
    fi
  done < <(grep -rHE '^\s*#\s*include "' "$dir" --include='*.cpp' --include='*.h')
done
# tqdb links no terminal library: only the CP437 tables of the kit.
if grep -rhE '^\s*#\s*include "kit/' tools --include='*.cpp' --include='*.h' | grep -v '"kit/charset.h"'; then
  echo "tools/ includes more of the kit than its CP437 tables"
  bad=1
fi
exit $bad
