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

# --- Key sequences the scripts share. Each sends its keys and waits for
# what the screen shows after them; WHERE, when given, ends the
# descriptions (" on xterm"). The program runs in the pane "probe".

# leave_program NAME QUESTION KEY [WHERE]: KEY brings up the exit question
# (QUESTION on screen), Down Enter answers Yes; NAME must end with status 0.
leave_program() {
  local name="$1" question="$2" key="$3" where="${4:-}"
  t send-keys -t probe "$key"
  wait_for "the exit question$where" screen_has "$question"
  t send-keys -t probe Down Enter
  wait_for "$name to end$where" program_ended
  [ "$(program_status)" = "0" ] || fail "$name's exit status $(program_status)$where, not 0"
}

# leave_radioprog [KEY [WHERE]]: Ctrl-X (the default, from anywhere) or
# Escape (from a form) and the exit question.
leave_radioprog() { leave_program radioprog "ZLP WQ530?" "${1:-C-x}" "${2:-}"; }

# leave_hwselect [KEY [WHERE]]: Escape (the default) and the exit question.
leave_hwselect() {
  leave_program hwselect "Do you want to exit Hardware Selector WQ350" "${1:-Escape}" "${2:-}"
}

wait_for_initial_menu() { wait_for "the Initial Menu${1:-}" screen_has "Read EEPROM data from Mobile"; }

# leave_initial_menu [WHERE]: Escape at radioprog's Initial Menu ends it,
# with status 0.
leave_initial_menu() {
  t send-keys -t probe Escape
  wait_for "radioprog to end${1:-}" program_ended
  [ "$(program_status)" = "0" ] || fail "radioprog's exit status $(program_status)${1:-}, not 0"
}

# read_radio [WHERE]: at radioprog's Initial Menu, the radio read with
# Enter; its first form follows.
read_radio() {
  t send-keys -t probe Enter
  wait_for "the first form${1:-}" screen_has "Key Function Selection"
}

# read_job NAME: at radioprog's Initial Menu, the job list and its first
# job, which must be NAME; the job's first form follows.
read_job() {
  local name="$1"
  t send-keys -t probe Down Enter
  wait_for "$name in the job list" eval 'screen_has "Read job" && screen_has "$name"'
  t send-keys -t probe Enter
  wait_for "the first form of the job" screen_has "Key Function Selection"
}

# to_channel_table [WHERE]: from radioprog's first form, PgDn to the CHANNEL
# TABLE, the eighth form.
to_channel_table() {
  local _
  for _ in 1 2 3 4 5 6 7; do t send-keys -t probe PgDn; done
  wait_for "the channel table${1:-}" screen_has "CHANNEL TABLE"
}

# open_file_menu, close_file_menu: F5 and Escape, in either program.
open_file_menu() {
  t send-keys -t probe F5
  wait_for "the File menu" screen_has "File Function Menu"
}
close_file_menu() {
  t send-keys -t probe Escape
  wait_for "the File menu to close" eval '! screen_has "File Function Menu"'
}

# write_job NAME [PROMPT]: in the File menu, its third item (Write job),
# NAME typed into the name dialog (PROMPT on screen: radioprog's unless
# given) and Enter; the File menu is back without the dialog.
write_job() {
  local name="$1" prompt="${2:-Enter Filename to Write}"
  t send-keys -t probe Down Down Enter
  wait_for "the name dialog" screen_has "$prompt"
  t send-keys -t probe -l "$name"
  t send-keys -t probe Enter
  wait_for "the File menu after the write" eval 'screen_has "File Function Menu" && ! screen_has "$prompt"'
}
