# Shared by the terminal end-to-end scripts: a private tmux server running
# one program in a pane of a fixed size. Source it, then call tmux_start.
set -u

TMUX_SOCKET_BASE="wq-e2e-$$-${RANDOM}"
TMUX_RUNS=0
TMUX_SOCKET="$TMUX_SOCKET_BASE-0"
TMUX_DIR="$(mktemp -d)"
STATUS_FILE="$TMUX_DIR/status.0"
export LC_ALL=C.UTF-8

t() { tmux -u -L "$TMUX_SOCKET" -f "$TMUX_DIR/tmux.conf" "$@"; }

tmux_cleanup() {
  stop_test_radio
  t kill-server >/dev/null 2>&1 || true
  rm -rf "$TMUX_DIR"
}

# start_test_radio TESTRADIO [OPTIONS...]: a new test radio (the one before
# is stopped) serving sample-radio.eep of the current directory; its
# terminal's path is then in $RADIO_TTY.
RADIO_PID=""
RADIO_TTY=""
start_test_radio() {
  local program="$1" path_file="$TMUX_DIR/radio-path"
  shift
  stop_test_radio
  rm -f "$path_file"
  "$program" --eeprom sample-radio.eep --path-file "$path_file" "$@" >/dev/null 2>&1 &
  RADIO_PID=$!
  local _
  for _ in $(seq 100); do [ -s "$path_file" ] && break; sleep 0.05; done
  [ -s "$path_file" ] || fail "the test radio ($*) did not start"
  RADIO_TTY="$(cat "$path_file")"
}

stop_test_radio() {
  [ -n "$RADIO_PID" ] || return 0
  kill "$RADIO_PID" 2>/dev/null
  wait "$RADIO_PID" 2>/dev/null
  RADIO_PID=""
}
trap tmux_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen:" >&2
  t capture-pane -p -t probe >&2 2>/dev/null || true
  exit 1
}

# tmux_start COLS ROWS PROGRAM: a detached session "probe" running PROGRAM
# under a shell that writes its exit status to $STATUS_FILE (tmux's own
# dead-pane status can lag behind or go missing). The pane stays after the
# end, so the restored screen can be read. TERM in the pane is $PANE_TERM.
tmux_start() {
  local cols="$1" rows="$2" program="$3"
  command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }
  # A server of its own each time: a killed one may still be going away.
  t kill-server >/dev/null 2>&1 || true
  TMUX_RUNS=$((TMUX_RUNS + 1))
  TMUX_SOCKET="$TMUX_SOCKET_BASE-$TMUX_RUNS"
  STATUS_FILE="$TMUX_DIR/status.$TMUX_RUNS"
  cat >"$TMUX_DIR/tmux.conf" <<CONF
set -g remain-on-exit on
set -g status off
set -g default-terminal ${PANE_TERM:-tmux-256color}
set -g escape-time 0
CONF
  t new-session -d -s probe -x "$cols" -y "$rows" -e LC_ALL=C.UTF-8 \
    "$(printf '%q' "$program"); echo \$? > $(printf '%q' "$STATUS_FILE.new"); mv $(printf '%q' "$STATUS_FILE.new") $(printf '%q' "$STATUS_FILE")"
}

screen_text() { t capture-pane -p -t probe; }
screen_line() { screen_text | sed -n "$(($1 + 1))p"; }
program_ended() { [ -s "$STATUS_FILE" ]; }
# Exit status as the shell gives it: 128 + n for an end by signal n.
program_status() { cat "$STATUS_FILE" 2>/dev/null; }
# The program's process (the shell's only child).
program_pid() { pgrep -P "$(t display-message -p -t probe '#{pane_pid}')" | head -n 1; }

# wait_for DESCRIPTION COMMAND...: polls COMMAND until it succeeds, for up
# to 10 seconds (WAIT_TRIES times 0.05 s when set).
wait_for() {
  local what="$1"
  shift
  local i
  for i in $(seq 1 "${WAIT_TRIES:-200}"); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for $what"
}

line_is() { [ "$(screen_line "$1" | sed 's/ *$//')" = "$2" ]; }
screen_has() { screen_text | grep -qF -- "$1"; }
# Also lines scrolled off the top (tmux's dead-pane note can push the last
# lines of a program up), with wrapped lines joined.
output_has() { t capture-pane -p -J -S - -t probe | grep -qF -- "$1"; }
