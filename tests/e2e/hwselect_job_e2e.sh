#!/usr/bin/env bash
# A hardware job handed from one program to the other on one drive: hwselect
# answers the questionnaire and writes the job with F5 "Write job" (its
# .HWR, .NUM and .SA files), reads it back; radioprog, with no radio, reads
# that job from its Initial Menu as a starting personality and shows the
# image's first channel on the CHANNEL TABLE.
set -u
SELECTOR="${1:?usage: hwselect_job_e2e.sh hwselect radioprog WORK_DIR}"
PROGRAMMER="${2:?}"
WORK_DIR="${3:?}"
. "$(dirname "$0")/tmux_lib.sh"

# A drive of its own: the work files and the jobs tree a work disk has.
root="$TMUX_DIR/drive"
jobs="$root/zlp/wq530/jobs"
mkdir -p "$jobs"
cp "$WORK_DIR"/* "$root"/ 2>/dev/null
cd "$root" || fail "no drive $root"

wrapper="$TMUX_DIR/run"
run_on_drive() {
  printf '#!/bin/sh\ncd %q && ZLP_ROOT=%q ZLP_COM1=/dev/no-such-lead exec %q\n' "$root" "$root" "$1" > "$wrapper"
  chmod +x "$wrapper"
  tmux_start 80 25 "$wrapper"
}

run_on_drive "$SELECTOR"
wait_for "the questionnaire" screen_has "WQ530 Hardware Editor"
for _ in $(seq 18); do t send-keys -t probe Enter Enter; done
wait_for "every answer" screen_has "Tech Code   00 SE011 1100 000 000000"
open_file_menu
screen_has "Read Job" || fail "no Read Job item"
write_job hwjob "Enter filename to write"
[ "$(stat -c %s "$jobs/HWJOB/HWJOB.HWR" 2>/dev/null)" = 508 ] || fail "no 508-byte HWJOB.HWR"
[ "$(stat -c %s "$jobs/HWJOB/HWJOB.NUM" 2>/dev/null)" = 15 ] || fail "no 15-byte HWJOB.NUM"
grep -q "Orthen Hardware KXN4     : 8400 003 01001" "$jobs/HWJOB/HWJOB.SA" || fail "HWJOB.SA without its code line"
close_file_menu
screen_has "Orthen KXN4           8470 003 01001" || fail "the code field does not show the job's code"
leave_hwselect

run_on_drive "$PROGRAMMER"
wait_for_initial_menu
read_job HWJOB
to_channel_table
wait_for "the job's first channel" eval 'screen_line 5 | grep -qF "Rx   Yes   068.00000"'
leave_radioprog
echo "hwselect_job_e2e: passed"
