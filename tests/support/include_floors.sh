#!/bin/bash
# The include rule of the house, read from the floor list cmake/floors.cmake:
# a folder includes only from itself and the floors below it (two folders of
# one floor never include each other), and every top-level folder with C++
# sources is on a floor or above them. Build trees (with a CMakeCache.txt)
# are not sources.
#   include_floors.sh SRC
set -uo pipefail
cd "$1" || exit 2
list=cmake/floors.cmake
declare -A floor_of
n=0
while read -r folders; do
  for f in $folders; do floor_of[$f]=$n; done
  n=$((n + 1))
done < <(sed -nE 's/^tq_floor\([a-z]+\s+([^)]*)\).*/\1/p' "$list")
[ $n -gt 0 ] || { echo "$list names no floors"; exit 2; }
above=" $(sed -nE 's/^tq_above_floors\(([^)]*)\).*/\1/p' "$list") "

sources() { find "$1" \( -name '*.cpp' -o -name '*.h' \) -type f; }

bad=0
for dir in */; do
  dir=${dir%/}
  [ -v "floor_of[$dir]" ] && continue
  [[ $above == *" $dir "* ]] && continue
  [ -n "$(find "$dir" -name CMakeCache.txt -print -quit)" ] && continue
  if [ -n "$(sources "$dir" | head -1)" ]; then
    echo "$dir/ holds C++ sources but is on no floor of $list"
    bad=1
  fi
done
for dir in "${!floor_of[@]}"; do
  [ -d "$dir" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    inc=$(sed -E 's/.*#\s*include "([^"]+)".*/\1/' <<< "$hit")
    top=${inc%%/*}
    [ "$top" = "$inc" ] && continue  # a file of the same folder
    [ "$top" = "$dir" ] && continue
    if [ ! -v "floor_of[$top]" ] || [ "${floor_of[$top]}" -ge "${floor_of[$dir]}" ]; then
      echo "$file includes $inc"
      bad=1
    fi
  done < <(sources "$dir" | xargs -r grep -HE '^\s*#\s*include "')
done
# tqdb links no terminal library: of the kit only its CP437 tables, and
# nothing of the floors that bring the kit.
if [ -d tools ]; then
  while IFS= read -r hit; do
    echo "${hit%%:*} includes $(sed -E 's/.*"([^"]+)".*/\1/' <<< "$hit"): tqdb links no terminal library"
    bad=1
  done < <(sources tools | xargs -r grep -HE '^\s*#\s*include "(kit/|common/|cashday/)' |
           grep -v '"kit/charset.h"')
fi
exit $bad
