#!/usr/bin/env bash
# A job kept and reopened in a real terminal: radioprog reads the test radio,
# a channel is changed, F5 "Write Job" stores it under a name; a new run with
# no radio reads that job from the Initial Menu and the CHANNEL TABLE shows
# the radio's frequencies with the change.
set -u
PROGRAM="${1:?usage: radioprog_job_e2e.sh radioprog testradio WORK_DIR}"
RADIO="${2:?}"
WORK_DIR="${3:?}"
. "$(dirname "$0")/tmux_lib.sh"

# A drive of its own: the work files and the jobs tree a work disk has.
root="$TMUX_DIR/drive"
mkdir -p "$root/zlp/wq530/jobs"
cp "$WORK_DIR"/* "$root"/ 2>/dev/null
cd "$root" || fail "no drive $root"
start_test_radio "$RADIO"

wrapper="$TMUX_DIR/run"
run_with_lead() {
  printf '#!/bin/sh\ncd %q && ZLP_ROOT=%q ZLP_COM1=%q exec %q\n' "$root" "$root" "$1" "$PROGRAM" > "$wrapper"
  chmod +x "$wrapper"
  tmux_start 80 25 "$wrapper"
  wait_for_initial_menu
}

run_with_lead "$RADIO_TTY"
read_radio
to_channel_table
wait_for "the radio's frequencies" screen_has "068.50000"
# Channel 1's Tx frequency becomes 070.25000.
t send-keys -t probe Down Right
t send-keys -t probe -l "070.25"
t send-keys -t probe Enter
wait_for "the changed frequency" eval 'screen_line 6 | grep -qF "Tx   Yes   070.25000"'

open_file_menu
write_job kept1
[ -f "$root/zlp/wq530/jobs/KEPT1/KEPT1.E2R" ] || fail "no job file KEPT1.E2R"
[ "$(stat -c %s "$root/zlp/wq530/jobs/KEPT1/KEPT1.E2R")" = 508 ] || fail "the job is not 508 bytes"
close_file_menu
leave_radioprog
stop_test_radio

# No radio now: the job from the Initial Menu.
run_with_lead /dev/no-such-lead
read_job KEPT1
to_channel_table
wait_for "the job's frequencies" eval 'screen_line 6 | grep -qF "Tx   Yes   070.25000"'
screen_line 5 | grep -qF "Rx   Yes   068.50000" || fail "channel 1's Rx frequency not as written"
screen_has "069.00000" || fail "channel 2 not as written"
leave_radioprog
echo "radioprog_job_e2e: passed"
