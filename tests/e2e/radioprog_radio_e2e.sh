#!/usr/bin/env bash
# radioprog reads the test radio from the Initial Menu in a real terminal:
# the first form with the function-key line, the CHANNEL TABLE with the
# radio's frequencies, unknown key sequences dropped and the keypad typing
# into a frequency, Esc and the exit question's Yes with status 0. A
# frequency outside the band gives the rejection box and its two choices,
# and restoring brings the former one back. A slow
# radio's read shows the wait box while it runs; a radio that hangs up
# half-way, and no radio at all, give MSG_NO_REPLY and the Initial Menu again.
set -u
PROGRAM="${1:?usage: radioprog_radio_e2e.sh radioprog testradio WORK_DIR}"
RADIO="${2:?}"
WORK_DIR="${3:?}"
. "$(dirname "$0")/tmux_lib.sh"

cd "$WORK_DIR" || fail "no work directory $WORK_DIR"
wrapper="$TMUX_DIR/with-radio"

# with_radio [TESTRADIO OPTIONS...]: a new test radio with the sample
# personality, and radioprog in the pane with COM1 on it, at its Initial Menu.
with_radio() {
  start_test_radio "$RADIO" "$@"
  printf '#!/bin/sh\nZLP_COM1=%s exec %s\n' "$RADIO_TTY" "$PROGRAM" > "$wrapper"
  chmod +x "$wrapper"
  tmux_start 80 25 "$wrapper"
  wait_for_initial_menu
}

with_radio
read_radio
screen_has "F1-Help    F2-S.Plan" || fail "no function-key line"
to_channel_table
wait_for "the radio's frequencies" screen_has "068.50000"
# On channel 1's Tx frequency: sequences of keys the program does not know
# (F13, bracketed paste marks, the keypad's centre with Num Lock off,
# Ctrl-Up, a terminal's answer) are read whole and dropped, never typed;
# then the keypad's digits, point and Enter type a frequency.
t send-keys -t probe Down Right
for bytes in "1b 5b 32 35 7e" "1b 5b 32 30 30 7e" "1b 5b 32 30 31 7e" "1b 4f 45" "1b 5b 45" \
             "1b 5b 31 3b 35 41" "1b 5b 3f 31 3b 32 63"; do
  t send-keys -t probe -H $bytes
done
t send-keys -t probe KP0 KP7 KP0 KP. KP2 KP5 KPEnter
wait_for "the keypad's frequency" eval 'screen_line 6 | grep -qF "Tx   Yes   070.25000    No"'
screen_line 5 | grep -qF "Rx   Yes   068.50000" || fail "the Rx frequency changed"
leave_radioprog Escape

# A Tx frequency outside the band (the radio's band E ends at 88 MHz): the
# rejection box with its two choices; restoring puts the radio's frequency
# back.
with_radio
read_radio
to_channel_table
wait_for "the radio's frequencies" screen_has "068.50000"
t send-keys -t probe Down Right
tx_line="$(screen_line 6)"
t send-keys -t probe 0 9 9 . 5 Enter
wait_for "the rejection box" screen_has "This is an invalid frequency for the mobile."
screen_has "Edit the value again" || fail "no choice to edit again"
screen_has "Restore the former value" || fail "no choice to restore"
t send-keys -t probe Down Enter
wait_for "the former frequency" eval '! screen_has "invalid frequency" && [ "$(screen_line 6)" = "$tx_line" ]'
leave_radioprog Escape " after the rejection"

# A radio that answers slowly (a read of some seconds): the wait box is on
# the terminal while the read runs, and the first form follows it.
with_radio --delay-us 2000
t send-keys -t probe Enter
wait_for "the wait box during the read" screen_has "Please wait"
screen_has "Key Function Selection" && fail "the read ended before the wait box was seen"
WAIT_TRIES=1200 wait_for "the first form after the slow read" screen_has "Key Function Selection"
leave_radioprog C-x " after the slow read"

# The lead pulled out half-way through the read: no reply, MSG_NO_REPLY
# with the reason, and the program answers its keys again.
with_radio --hang-up-at 300
t send-keys -t probe Enter
wait_for "MSG_NO_REPLY after the hang-up" screen_has "No data is being received from the mobile."
screen_has "hung up" || fail "MSG_NO_REPLY without the reason"
t send-keys -t probe Escape
wait_for "the Initial Menu after the hang-up" \
  eval 'screen_has "Read EEPROM data from Mobile" && ! screen_has "No data is being received"'
leave_initial_menu " after the hang-up"

# No radio at the other end: no reply, MSG_NO_REPLY, the menu again.
stop_test_radio
printf '#!/bin/sh\nZLP_COM1=/dev/no-such-lead exec %s\n' "$PROGRAM" > "$wrapper"
tmux_start 80 25 "$wrapper"
wait_for_initial_menu
t send-keys -t probe Enter
wait_for "MSG_NO_REPLY" screen_has "No data is being received from the mobile."
t send-keys -t probe Escape
wait_for_initial_menu " again"
leave_initial_menu
echo "radioprog_radio_e2e: passed"
