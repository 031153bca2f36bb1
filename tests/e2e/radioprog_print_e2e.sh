#!/usr/bin/env bash
# radioprog prints the job summary of the test radio's personality in a
# real terminal: F8, "Print Job Summary", LPT1 a file (CR LF, the radio's
# channel rows, a form feed at the end); then "Print All ZLP screens" into
# the same file, unpaced and in UTF-8 (the frames' box characters); a
# spooler's shell command line (`cat >> FILE`) gets the job summary; a
# spooler command that is not there gives "Printer not connected!" and the
# program goes on.
set -u
PROGRAM="${1:?usage: radioprog_print_e2e.sh radioprog testradio WORK_DIR}"
RADIO="${2:?}"
WORK_DIR="${3:?}"
. "$(dirname "$0")/tmux_lib.sh"

cd "$WORK_DIR" || fail "no work directory $WORK_DIR"
wrapper="$TMUX_DIR/with-radio"
lpt1="$TMUX_DIR/lpt1.txt"
# with_radio LPT1: radioprog with the test radio read, at its first form.
with_radio() {
  start_test_radio "$RADIO"
  printf '#!/bin/sh\nZLP_COM1=%s ZLP_LPT1="%s" exec %s\n' "$RADIO_TTY" "$1" "$PROGRAM" > "$wrapper"
  chmod +x "$wrapper"
  tmux_start 80 25 "$wrapper"
  wait_for_initial_menu
  read_radio
}
# print_job_summary FILE: F8, "Print Job Summary", until FILE holds the
# whole summary (its last byte the form feed) with a channel row of the
# radio in it.
print_job_summary() {
  local printout=$1
  t send-keys -t probe F8
  wait_for "the Print Options menu" screen_has "Print Job Summary"
  t send-keys -t probe Enter
  wait_for "the job summary in $printout" eval '[ -s "$printout" ] && [ "$(tail -c 1 "$printout" | od -An -c | tr -d " ")" = "\\f" ]'
  grep -q "068.50000" "$printout" || fail "no channel row of the radio in the printout"
}

rm -f "$lpt1"
with_radio "$lpt1"
print_job_summary "$lpt1"
grep -q "ZLP S/N: 4001"$'\r'"$" "$lpt1" || fail "lines do not end in CR LF"
[ "$(grep -c $'[^\r]$' <(tr '\f' '\n' < "$lpt1" | head -n -1))" = "0" ] || fail "a line without CR"
summary_size=$(stat -c %s "$lpt1")
screens="$TMUX_DIR/screens.txt"
t send-keys -t probe Down Enter
# Six form feeds: five pages of screens and the channel table. A file is
# not paced, so they come at once, not after minutes of pauses.
wait_for "the screen printout" eval '[ "$(tail -c +$((summary_size + 1)) "$lpt1" | tr -cd "\f" | wc -c)" = "6" ]'
tail -c +$((summary_size + 1)) "$lpt1" > "$screens"
iconv -f UTF-8 -t UTF-8 "$screens" > /dev/null 2>&1 || fail "the screen printout is not UTF-8"
grep -q "╔═" "$screens" || fail "no frame of a form in the screen printout"
grep -q "Key Function Selection" "$screens" || fail "no first form in the screen printout"
[ "$(grep -c $'[^\r]$' <(tr '\f' '\n' < "$screens" | head -n -1))" = "0" ] || fail "a screen line without CR"
wait_for "the key line back" screen_has "F8-Print"
t send-keys -t probe Escape
wait_for "the form again" eval '! screen_has "Print Job Summary"'
leave_radioprog Escape

# A spooler is a shell command line: its redirection is the shell's.
spool="$TMUX_DIR/spool.txt"
rm -f "$spool"
with_radio "|cat >> $spool"
print_job_summary "$spool"
t send-keys -t probe Escape
wait_for "the form again" eval '! screen_has "Print Job Summary"'
leave_radioprog Escape

with_radio "|no-such-spooler-zlp"
t send-keys -t probe F8
wait_for "the Print Options menu" screen_has "Print Job Summary"
t send-keys -t probe Enter
wait_for "MSG_PRINTER_NOT_CONNECTED" screen_has "Printer not connected!"
t send-keys -t probe Escape
wait_for "the Print Options menu again" eval 'screen_has "Print Job Summary" && ! screen_has "Printer not connected!"'
t send-keys -t probe Escape
wait_for "the form again" eval '! screen_has "Print Job Summary"'
leave_radioprog Escape
echo "radioprog_print_e2e: passed"
