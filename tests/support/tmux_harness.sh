#!/bin/bash
# End-to-end harness: runs a program in a private tmux server (its own -L
# socket), 80x25 by default, TERM=tmux-256color, UTF-8 locale.  Source it, then:
#   th_start [-s ROWSxCOLS] [-e VAR=VALUE]... -- PROGRAM ARGS...
#   th_keys KEY...          tmux key names: F2 S-F2 Escape Enter Down C-c ...
#   th_type TEXT            literal text (UTF-8)
#   th_wait TEXT [SECONDS]  waits (default 10 s) until TEXT is on the screen
#   th_screen               prints the screen
#   th_exit_code [SECONDS]  waits for the program's end, prints its exit code
#   th_terminal_sane        after the end: cooked mode, echo, normal screen, cursor on
#   th_pid                  the program's pid (the program is started by exec)
#   th_fail MESSAGE         prints MESSAGE and the screen, ends with 1
# Everything is torn down when the test script exits.
set -u

TH_SOCK=""
TH_DIR=""

th_cleanup() {
  if [ -n "$TH_SOCK" ]; then tmux -L "$TH_SOCK" kill-server 2>/dev/null; fi
  if [ -n "$TH_DIR" ]; then rm -rf "$TH_DIR"; fi
}
trap th_cleanup EXIT

th_tmux() { tmux -L "$TH_SOCK" "$@"; }

th_start() {
  local rows=25 cols=80 envs=()
  while [ $# -gt 0 ]; do
    case "$1" in
      -s) rows=${2%x*}; cols=${2#*x}; shift 2 ;;
      -e) envs+=("$2"); shift 2 ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  TH_DIR=$(mktemp -d /tmp/kit_e2e.XXXXXX)
  TH_SOCK="kit_e2e_$$_${RANDOM}"
  {
    echo '#!/bin/bash'
    echo "cd $(printf %q "$PWD")"
    echo 'export TERM=tmux-256color LC_ALL=C.UTF-8 LANG=C.UTF-8'
    for e in "${envs[@]}"; do echo "export $(printf %q "$e")"; done
    printf 'echo $$ > %q\n' "$TH_DIR/pid"
    # The program replaces a subshell so that its pid is known; the shell
    # afterwards reports the exit code and the terminal modes.
    # A background job of a script reads /dev/null unless told otherwise.
    printf '( exec' ; printf ' %q' "$@"; printf ' ) < /dev/tty & child=$!\n'
    printf 'echo $child > %q\n' "$TH_DIR/child"
    echo 'wait $child; rc=$?'
    printf 'stty -a > %q 2>&1\n' "$TH_DIR/stty"
    echo 'echo "EXIT=$rc"'
    printf 'echo $rc > %q\n' "$TH_DIR/rc"
    echo 'sleep 300'
  } > "$TH_DIR/run.sh"
  LC_ALL=C.UTF-8 tmux -L "$TH_SOCK" -f /dev/null new-session -d -s t -x "$cols" -y "$rows" \
    "bash $TH_DIR/run.sh" || { echo "tmux did not start"; return 1; }
  th_tmux set-option -g default-terminal tmux-256color >/dev/null 2>&1
  # The pane may come up at a different size on some tmux builds.
  th_tmux resize-window -t t -x "$cols" -y "$rows" >/dev/null 2>&1
  return 0
}

th_keys() { th_tmux send-keys -t t "$@"; }
th_type() { th_tmux send-keys -t t -l "$1"; }
th_screen() { th_tmux capture-pane -p -t t; }

th_fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  th_screen
  echo "----------------"
  exit 1
}

th_wait() {
  local text="$1" secs="${2:-10}" i
  for ((i = 0; i < secs * 20; i++)); do
    if th_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  th_fail "text not shown within ${secs}s: $text"
}

th_wait_gone() {
  local text="$1" secs="${2:-10}" i
  for ((i = 0; i < secs * 20; i++)); do
    if ! th_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  th_fail "text still shown after ${secs}s: $text"
}

th_pid() {
  local i
  for ((i = 0; i < 200; i++)); do
    if [ -s "$TH_DIR/child" ]; then cat "$TH_DIR/child"; return 0; fi
    sleep 0.05
  done
  return 1
}

th_exit_code() {
  local secs="${1:-10}" i
  for ((i = 0; i < secs * 20; i++)); do
    if [ -s "$TH_DIR/rc" ]; then cat "$TH_DIR/rc"; return 0; fi
    sleep 0.05
  done
  th_fail "program did not end within ${secs}s"
}

th_terminal_sane() {
  local modes
  modes=$(cat "$TH_DIR/stty")
  grep -qw -- "icanon" <<<"$modes" && ! grep -qw -- "-icanon" <<<"$modes" || th_fail "terminal left without icanon: $modes"
  grep -qw -- "echo" <<<"$modes" && ! grep -qw -- "-echo" <<<"$modes" || th_fail "terminal left without echo: $modes"
  grep -qw -- "icrnl" <<<"$modes" && ! grep -qw -- "-icrnl" <<<"$modes" || th_fail "terminal left without icrnl: $modes"
  [ "$(th_tmux display-message -p -t t '#{alternate_on}')" = "0" ] || th_fail "still on the alternate screen"
  [ "$(th_tmux display-message -p -t t '#{cursor_flag}')" = "1" ] || th_fail "cursor left hidden"
}
