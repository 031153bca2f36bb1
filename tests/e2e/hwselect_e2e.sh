#!/usr/bin/env bash
# hwselect in a real terminal: the title bar with its code number, the
# questionnaire answered question by question with the technical code
# following the answers, F10 giving the hardware code, F4 sending the
# hardware image to the test radio; radioprog then reads that radio and
# shows the image's first channel. Esc and the exit question end it with
# status 0.
set -u
SELECTOR="${1:?usage: hwselect_e2e.sh hwselect radioprog testradio WORK_DIR}"
PROGRAMMER="${2:?}"
RADIO="${3:?}"
WORK_DIR="${4:?}"
. "$(dirname "$0")/tmux_lib.sh"

cd "$WORK_DIR" || fail "no work directory $WORK_DIR"
wrapper="$TMUX_DIR/with-radio"
run_on_radio() {
  printf '#!/bin/sh\nZLP_COM1=%s exec %s\n' "$RADIO_TTY" "$1" > "$wrapper"
  chmod +x "$wrapper"
  tmux_start 80 25 "$wrapper"
}

# A Mask 4 control program: the image's first channel is channel 1.
start_test_radio "$RADIO" --control-code 22330
run_on_radio "$SELECTOR"
wait_for "the title bar" screen_has "7741 509 21924"
wait_for "the questionnaire" screen_has "WQ530 Hardware Editor"
screen_has "7741 509 21924" && fail "the title bar stayed"
line_is 24 "F1-Help    F2-CODE    F4-EEPROM    F5-FILE    F8-PRINT    F10-VALID    ESC-Exit" ||
  fail "no status line"
screen_has "Tech Code   -- ----- ---- --- -----0" || fail "no empty technical code"

# Every question its first answer: Enter opens the pick list, Enter takes
# the first item and the cursor goes on to the next question.
t send-keys -t probe Enter
wait_for "the countries" screen_has "Australia"
t send-keys -t probe Enter
wait_for "the first answer" screen_has "Tech Code   00 ----- ---- --- -----0"
for _ in $(seq 17); do t send-keys -t probe Enter Enter; done
wait_for "every answer" screen_has "Tech Code   00 SE011 1100 000 000000"
wait_for "the code field" screen_has "Orthen KXN4"
t send-keys -t probe F10
wait_for "the hardware code" screen_has "Orthen KXN4           8470 003 01001"

# F4: the image goes to the radio under the wait box.
t send-keys -t probe F4
wait_for "the send to end" eval '! screen_has "Please wait" && screen_has "WQ530 Hardware Editor"'
screen_has "No data is being received" && fail "the radio did not take the image"
leave_hwselect

# The same radio read by radioprog: band E's first channel, on 68 MHz.
run_on_radio "$PROGRAMMER"
wait_for_initial_menu
read_radio
to_channel_table
wait_for "the image's first channel" screen_has "068.00000"
leave_radioprog Escape
echo "hwselect_e2e: ok"
