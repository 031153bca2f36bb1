#!/usr/bin/env bash
# A work disk made in a real terminal and used: mkworkdisk on drive A (a
# directory standing for the mounted floppy) takes single keys with echo and
# gives the terminal back; radioprog a: then lists the disk's jobs (none),
# reads the test radio and writes a job onto the disk.
set -u
WORKDISK="${1:?usage: workdisk_e2e.sh mkworkdisk radioprog testradio WORK_DIR}"
PROGRAM="${2:?}"
RADIO="${3:?}"
WORK_DIR="${4:?}"
. "$(dirname "$0")/tmux_lib.sh"

floppy="$TMUX_DIR/floppy"
root="$TMUX_DIR/drive"
mkdir -p "$floppy" "$root"
cp "$WORK_DIR"/* "$root"/ 2>/dev/null

wrapper="$TMUX_DIR/run"
printf '#!/bin/sh\nZLP_DRIVE_A=%q %q\nstty -a > %q\n' "$floppy" "$WORKDISK" "$TMUX_DIR/stty" > "$wrapper"
chmod +x "$wrapper"
tmux_start 80 25 "$wrapper"
wait_for "the drive question" screen_has "Selection:"
t send-keys -t probe -l "a"
wait_for "the continue question" screen_has "Do you want to continue?"
screen_has "Selection: a" || fail "the drive letter was not echoed"
t send-keys -t probe -l "y"
wait_for "mkworkdisk to end" program_ended
[ "$(program_status)" = "0" ] || fail "exit status $(program_status), not 0"
output_has "Workdisk created." || fail "no Workdisk created."
[ -d "$floppy/zlp/wq530/jobs" ] || fail "no jobs tree on the disk"
# stty writes "-icanon" for a mode that is off.
grep -qE '(^| )icanon( |$)' "$TMUX_DIR/stty" && grep -qE '(^| )echo( |$)' "$TMUX_DIR/stty" ||
  fail "the terminal was not given back"

cd "$root" || fail "no drive $root"
start_test_radio "$RADIO"
printf '#!/bin/sh\ncd %q && ZLP_ROOT=%q ZLP_DRIVE_A=%q ZLP_COM1=%q exec %q a:\n' \
  "$root" "$root" "$floppy" "$RADIO_TTY" "$PROGRAM" > "$wrapper"
tmux_start 80 25 "$wrapper"
wait_for_initial_menu
read_radio
open_file_menu
t send-keys -t probe Enter
wait_for "the empty job list" screen_has "No Jobs present!"
t send-keys -t probe Escape
wait_for "the File menu again" eval 'screen_has "File Function Menu" && ! screen_has "No Jobs present!"'
write_job disk1
[ -f "$floppy/zlp/wq530/jobs/DISK1/DISK1.E2R" ] || fail "no job DISK1.E2R on the disk"
close_file_menu
leave_radioprog
echo "workdisk_e2e: passed"
