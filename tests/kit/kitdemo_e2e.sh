#!/bin/bash
# End-to-end cases of kitdemo: kitdemo_e2e.sh CASE PATH-TO-KITDEMO
set -u
case_name="$1"
demo="$2"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/tmux_harness.sh
. "$here/../support/tmux_harness.sh"

start_demo() {
  th_start -e "KITDEMO_PIDFILE=/dev/null" "$@" -- "$demo"
  th_wait "Kitdemo"
  th_wait "Teksti:"
}

case "$case_name" in
  headless_script)
    dir=$(mktemp -d /tmp/kit_headless.XXXXXX)
    TH_DIR="$dir"
    printf '"äö" F3 DUMP\n# comment\nS-F2\n' > "$dir/keys"
    out=$(TQ_KIT=headless TQ_KEYS="$dir/keys" TQ_SCREEN_DUMP="$dir/dump" TQ_NOW="1996-03-05 08:15:02" "$demo")
    rc=$?
    [ "$rc" = 99 ] || { echo "FAIL: exit code $rc, expected 99"; exit 1; }
    grep -qF "kitdemo ver. 1.0" <<<"$out" || { echo "FAIL: transcript missing: $out"; exit 1; }
    first=$(awk '/^=== DUMP 1 ===/{f=1;next} /^=== DUMP/{f=0} f' "$dir/dump")
    last=$(awk '/^=== DUMP 2 ===/{f=1;next} /^=== DUMP/{f=0} f' "$dir/dump")
    grep -qF "Näppäin: F3" <<<"$first" || { echo "FAIL: first dump:"; cat "$dir/dump"; exit 1; }
    grep -qF "Teksti: äö" <<<"$last" || { echo "FAIL: last dump:"; cat "$dir/dump"; exit 1; }
    grep -qF "Näppäin: S-F2" <<<"$last" || { echo "FAIL: last dump:"; cat "$dir/dump"; exit 1; }
    grep -qF "╔" <<<"$last" || { echo "FAIL: no box drawing in the dump"; exit 1; }
    rows=$(awk '/^=== DUMP 2 ===/{f=1;next} /^=== DUMP/{f=0} f{n++} END{print n}' "$dir/dump")
    [ "$rows" = 25 ] || { echo "FAIL: dump has $rows rows, not 25"; exit 1; }
    # A bad script is refused with its line number and exit code 1.
    printf 'ENTER\nNOSUCHKEY\n' > "$dir/bad"
    err=$(TQ_KIT=headless TQ_KEYS="$dir/bad" "$demo" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" = 1 ] && grep -qF "line 2" <<<"$err" || { echo "FAIL: bad script: rc=$rc $err"; exit 1; }
    ;;
  keys_and_normal_end)
    start_demo
    th_screen | grep -qF "╔" || th_fail "no double border"
    th_type "äöÅ"
    th_wait "Teksti: äöÅ"
    th_keys S-F2
    th_wait "Näppäin: S-F2"
    th_keys C-F2
    th_wait "Näppäin: C-F2"
    th_keys F3
    th_wait "Näppäin: F3"
    th_keys Escape
    th_wait "Näppäin: ESC"
    th_keys Escape 1
    th_wait "Näppäin: F1"
    th_keys Up
    th_wait "Näppäin: UP"
    th_keys BSpace
    th_wait "Teksti: äö "
    th_type "Å"
    th_keys F2
    th_wait "Ensimmäinen"
    th_wait "Ensimmäinen valinta"   # the item's description on the status row
    th_keys Down Enter
    th_wait "Näppäin: valikko -2"
    th_wait_gone "Lopeta valikko"
    th_keys F10
    rc=$(th_exit_code)
    [ "$rc" = 0 ] || th_fail "exit code $rc, expected 0"
    th_terminal_sane
    th_wait "kitdemo loppui: äöÅ"
    th_wait "kitdemo ver. 1.0"
    ;;
  form)
    start_demo
    th_keys F6
    th_wait "Lomake"
    th_wait "F10=Hyväksy"
    th_type "Äijä Öljy"
    th_keys Tab
    th_type "12,5"
    th_keys F10
    th_wait "Näppäin: lomake Äijä Öljy 1250"
    th_keys F6
    th_wait "Lomake"
    th_keys Escape
    th_wait "Näppäin: lomake keskeytetty"
    th_keys F10
    rc=$(th_exit_code)
    [ "$rc" = 0 ] || th_fail "exit code $rc, expected 0"
    th_terminal_sane
    ;;
  exit_one)
    start_demo
    th_keys F4
    rc=$(th_exit_code)
    [ "$rc" = 1 ] || th_fail "exit code $rc, expected 1"
    th_terminal_sane
    th_wait "kitdemo: exit(1)"
    ;;
  fatal_exit)
    start_demo
    th_keys F5
    rc=$(th_exit_code)
    [ "$rc" = 1 ] || th_fail "exit code $rc, expected 1"
    th_terminal_sane
    th_wait "kuolettava virhe"
    th_wait "kitdemo:"
    ;;
  sigterm|sigquit)
    # kill -QUIT (Ctrl-\) gives the terminal back as SIGTERM does.
    if [ "$case_name" = sigterm ]; then sig=TERM want=143; else sig=QUIT want=131; fi
    start_demo
    pid=$(th_pid) || th_fail "no pid"
    kill -"$sig" "$pid"
    rc=$(th_exit_code)
    [ "$rc" = "$want" ] || th_fail "exit code $rc, expected $want"
    th_terminal_sane
    th_wait "kitdemo ver. 1.0"
    ;;
  shrink)
    # Smaller than 80x25 while running: a note, typed keys dropped, then the
    # screen back as it was.
    start_demo
    th_type "ab"
    th_wait "Teksti: ab"
    th_tmux resize-window -t t -x 60 -y 20
    th_wait "on liian pieni"
    th_wait "nyt 60 x 20"
    th_type "xyz"
    sleep 0.3
    th_tmux resize-window -t t -x 80 -y 25
    th_wait "Teksti: ab"
    th_screen | grep -qF "xyz" && th_fail "keys typed while too small were taken"
    th_screen | grep -qF "liian pieni" && th_fail "the note stayed"
    th_type "c"
    th_wait "Teksti: abc"
    th_keys F10
    rc=$(th_exit_code)
    [ "$rc" = 0 ] || th_fail "exit code $rc, expected 0"
    ;;
  too_small)
    th_start -s 20x60 -- "$demo"
    rc=$(th_exit_code)
    [ "$rc" = 1 ] || th_fail "exit code $rc, expected 1"
    th_wait "Pääte on liian pieni"
    th_terminal_sane
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "PASS $case_name"
