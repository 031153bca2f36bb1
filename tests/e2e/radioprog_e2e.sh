#!/usr/bin/env bash
# radioprog in a real terminal: the start screen, the title bar with the
# code number and a running clock, the Initial Menu, help, and Esc with
# status 0; a start-up failure is readable on the restored screen.
set -u
PROGRAM="${1:?usage: radioprog_e2e.sh path/to/radioprog WORK_DIR VERSION CODE}"
WORK_DIR="${2:?}"
VERSION="${3:?}"
CODE="${4:?}"
. "$(dirname "$0")/tmux_lib.sh"

clock_now() { screen_line 1 | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}'; }

cd "$WORK_DIR" || fail "no work directory $WORK_DIR"
tmux_start 80 25 "$PROGRAM"
wait_for "the start screen" screen_has "WQ530 Field EEPROM Programmer"
wait_for_initial_menu
screen_line 1 | grep -qF "ZLP WQ530  $VERSION" || fail "title bar without the title and $VERSION"
screen_line 2 | grep -qF "║ $CODE " || fail "code number $CODE not at row 1, column 1 of the title bar"
first="$(clock_now)"
[ -n "$first" ] || fail "no clock in the title bar"
wait_for "the clock to move on" bash -c "[ \"\$(tmux -u -L '$TMUX_SOCKET' capture-pane -p -t probe | sed -n 2p | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}')\" != '$first' ]"

t send-keys -t probe F1
wait_for "help on the Initial Menu" screen_has "Choose where the personality"
t send-keys -t probe Escape
wait_for "the help to close" bash -c "! tmux -u -L '$TMUX_SOCKET' capture-pane -p -t probe | grep -qF 'Choose where the personality'"
leave_initial_menu

# A start-up failure: the reason is on the screen after the terminal is back.
broken="$TMUX_DIR/broken"
mkdir -p "$broken"
cp "$WORK_DIR"/* "$broken"/
rm -f "$broken/SYS\$MSG.DAT"
cd "$broken" || fail "no copy of the work directory"
tmux_start 80 25 "$PROGRAM"
wait_for "radioprog to fail" program_ended
[ "$(program_status)" = "1" ] || fail "exit status $(program_status), not 1"
wait_for "the reason on the restored screen" output_has 'The system message library file "SYS$MSG.DAT" could not be opened.'
output_has "Program Initialization Failure - Execution Terminated." || fail "no closing line"
echo "radioprog_e2e: passed"
