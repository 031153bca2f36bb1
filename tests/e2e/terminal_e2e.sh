#!/usr/bin/env bash
# The terminal layer end to end: keyprobe in tmux gets keys as a terminal
# sends them and must show the decoded key; the screen must show the CP437
# glyphs as Unicode in the PC's colours, and come back after Ctrl-L and
# resizes; Ctrl-X (status 0) and SIGTERM must restore the terminal and write
# the held output; a terminal below 80x25 must get a readable message and
# status 1. Under each TERM users have, the keypad types its digits, point,
# operators and Enter and sequences of unknown keys are dropped whole, in
# keyprobe and in a frequency typed into radioprog.
set -u
PROBE="${1:?usage: terminal_e2e.sh keyprobe radioprog testradio WORK_DIR}"
RADIOPROG="${2:?}"
RADIO="${3:?}"
WORK_DIR="${4:?}"
. "$(dirname "$0")/tmux_lib.sh"

KEY_ROW=10
COUNT_ROW=11

# check_keys [WHERE] < TABLE: each row's keys sent to keyprobe, which must
# show the key decoded; $count goes on counting. A row: tmux keys (several:
# sent at once), send-keys flag (-l for literal text, -H for raw bytes, as
# another terminal sends them), what keyprobe shows last (DROPPED: nothing),
# how many keys it counts (1 when empty).
check_keys() {
  local where="${1:-}" keys flag expect counted
  while IFS='|' read -r keys flag expect counted; do
    [ -z "$keys" ] && continue
    case "$flag" in
      -l) t send-keys -t probe -l "$keys" ;;
      -H) t send-keys -t probe -H $keys ;;
      *) t send-keys -t probe $keys ;;
    esac
    if [ "$expect" = "DROPPED" ]; then
      # Nothing may show; a following 'z' must be the next key counted.
      t send-keys -t probe z
      expect="CHAR 7A"
    fi
    count=$((count + ${counted:-1}))
    wait_for "$keys to give $expect (key $count$where)" \
      eval 'line_is $KEY_ROW "$expect" && line_is $COUNT_ROW "COUNT $count"'
  done
}

# --- keys and glyphs on an 80x25 terminal
tmux_start 80 25 "$PROBE"
wait_for "the first screen" line_is $COUNT_ROW "COUNT 0"

for glyph in "╔══" "══╗" "║" "╚══" "══╝" "KEY PROBE" "Reading 21°C"; do
  screen_has "$glyph" || fail "missing on screen: $glyph"
done
# Attribute 0x1F is bright white on blue, 0x1E bright yellow on blue.
t capture-pane -p -e -t probe | sed -n 3p | grep -qF $'\e[97m\e[44m╔' ||
  fail "box not bright white on blue"
t capture-pane -p -e -t probe | sed -n 6p | grep -qF $'\e[93mReading' ||
  fail "reading not bright yellow"

count=0
check_keys <<'KEYS'
F1||LOGICAL 8
F10||LOGICAL 33
F5||LOGICAL 9
F2||LOGICAL 25
F12||LOGICAL 24
Up||LOGICAL 12
Down||LOGICAL 13
Left||LOGICAL 14
Right||LOGICAL 15
PPage||LOGICAL 20
NPage||LOGICAL 21
C-PPage||LOGICAL 16
C-NPage||LOGICAL 17
Home||LOGICAL 18
End||LOGICAL 19
Tab||LOGICAL 23
BTab||LOGICAL 22
BSpace||LOGICAL 3
DC||LOGICAL 5
IC||LOGICAL 11
Enter||LOGICAL 7
Escape||LOGICAL 0
M-1||LOGICAL 8
M-0||LOGICAL 33
C-u||LOGICAL 2
C-t||LOGICAL 10
a||CHAR 61
Space||CHAR 20
é|-l|CHAR 82
C-g||DROPPED
C-@||DROPPED
€|-l|DROPPED
C-l||DROPPED
Escape Escape||LOGICAL 0|2
Escape F1||LOGICAL 8|2
1b 5b 42|-H|LOGICAL 13
1b 5b 5b 41|-H|LOGICAL 8
KEYS

# Ctrl-L repaints a garbled terminal (the program's screen is unchanged,
# so only a full redraw brings it back).
printf '\033[2J\033[HGARBAGE' >"$(t display-message -p -t probe '#{pane_tty}')"
wait_for "the garbage on screen" screen_has GARBAGE
t send-keys -t probe C-l
wait_for "Ctrl-L to repaint" \
  eval '! screen_has GARBAGE && screen_has "╔══" && line_is $COUNT_ROW "COUNT $count"'

# Too small a terminal gets a note; back at 80x25 all is drawn again and
# the keys typed in between have been dropped.
t resize-window -t probe -x 60 -y 20
wait_for "the note on a small terminal" screen_has "Needs 80x25, now 60x20"
# Keys typed meanwhile act on nothing, not even Ctrl-X; Ctrl-L still redraws
# the note, which shows that the keys before it were read.
printf '\033[2J\033[HGARBAGE' >"$(t display-message -p -t probe '#{pane_tty}')"
wait_for "the garbage on the small terminal" screen_has GARBAGE
t send-keys -t probe a F1 C-x C-l
wait_for "Ctrl-L to redraw the note" eval '! screen_has GARBAGE && screen_has "Needs 80x25"'
program_ended && fail "a key typed on the small terminal ended the program"
t resize-window -t probe -x 80 -y 25
wait_for "the screen back at 80x25" eval 'screen_has "╚══" && line_is $COUNT_ROW "COUNT $count"'
t send-keys -t probe F3
count=$((count + 1))
wait_for "a key after the resize" eval 'line_is $KEY_ROW "LOGICAL 26" && line_is $COUNT_ROW "COUNT $count"'

t send-keys -t probe C-x
wait_for "keyprobe to end after Ctrl-X" program_ended
[ "$(program_status)" = 0 ] || fail "exit status $(program_status) after Ctrl-X, want 0"
# Back on the normal screen, with the held output written after it.
wait_for "held output after the end" output_has "keyprobe: ended after $count keys"
output_has "keyprobe: started" || fail "held output lost"
screen_has "╔" && fail "box still on screen after the end"

# --- a fatal signal restores the terminal too, then ends the process by it
tmux_start 80 25 "$PROBE"
wait_for "the first screen" line_is $COUNT_ROW "COUNT 0"
kill -TERM "$(program_pid)"
wait_for "keyprobe to end on SIGTERM" program_ended
[ "$(program_status)" = $((128 + 15)) ] || fail "not ended by SIGTERM (status $(program_status))"
wait_for "held output after SIGTERM" output_has "keyprobe: started"
screen_has "╔" && fail "box still on screen after SIGTERM"

# --- fewer colours: 8 with bold for bright, or none with reverse video
for mode in $'xterm|\e[1m\e[37m\e[44m╔' $'vt100|\e[1;7m╔'; do
  PANE_TERM="${mode%%|*}"
  tmux_start 80 25 "$PROBE"
  wait_for "the first screen on $PANE_TERM" line_is $COUNT_ROW "COUNT 0"
  t capture-pane -p -e -t probe | sed -n 3p | grep -qF "${mode#*|}" ||
    fail "box on $PANE_TERM not drawn as wanted"
  t send-keys -t probe C-x
  wait_for "keyprobe to end on $PANE_TERM" program_ended
done
unset PANE_TERM

# --- the keypad under the TERMs users have. Descriptions name some keypad
# keys as keys of their own (xterm-256color: ka1, kc2, kpZRO, kpDOT, kent)
# and others not, and tmux sends the keypad's application codes to a
# program that asked for them (not under linux); either way each key must
# mean the same. Rows as for check_keys.
KEYPAD_KEYS='KP0||CHAR 30
KP1||CHAR 31
KP2||CHAR 32
KP3||CHAR 33
KP4||CHAR 34
KP5||CHAR 35
KP6||CHAR 36
KP7||CHAR 37
KP8||CHAR 38
KP9||CHAR 39
KP.||CHAR 2E
KP/||CHAR 2F
KP*||CHAR 2A
KP-||CHAR 2D
KP+||CHAR 2B
KPEnter||LOGICAL 7
1b 4f 70|-H|CHAR 30
1b 4f 71|-H|CHAR 31
1b 4f 72|-H|CHAR 32
1b 4f 73|-H|CHAR 33
1b 4f 74|-H|CHAR 34
1b 4f 75|-H|CHAR 35
1b 4f 76|-H|CHAR 36
1b 4f 77|-H|CHAR 37
1b 4f 78|-H|CHAR 38
1b 4f 79|-H|CHAR 39
1b 4f 6e|-H|CHAR 2E
1b 4f 6c|-H|CHAR 2C
1b 4f 6a|-H|CHAR 2A
1b 4f 6b|-H|CHAR 2B
1b 4f 6d|-H|CHAR 2D
1b 4f 6f|-H|CHAR 2F
1b 4f 58|-H|CHAR 3D
1b 4f 4d|-H|LOGICAL 7
1b 4f 48|-H|LOGICAL 18
1b 5b 31 7e|-H|LOGICAL 18
1b 4f 46|-H|LOGICAL 19
1b 5b 34 7e|-H|LOGICAL 19
1b 4f 41|-H|LOGICAL 12
1b 5b 44|-H|LOGICAL 14
1b 5b 35 7e|-H|LOGICAL 20
1b 5b 36 7e|-H|LOGICAL 21
1b 5b 32 7e|-H|LOGICAL 11
1b 5b 33 7e|-H|LOGICAL 5'
# Keys the programs do not know, read whole and dropped: the keypad's
# centre with Num Lock off (three forms), F13, shifted F1 (two forms), a
# keypad key with a modifier, a paste's start and end marks, Ctrl-Up, a
# terminal's answer.
UNBOUND_KEYS='1b 4f 45|-H|DROPPED
1b 5b 45|-H|DROPPED
1b 5b 47|-H|DROPPED
1b 5b 32 35 7e|-H|DROPPED
1b 5b 31 3b 32 50|-H|DROPPED
1b 4f 32 50|-H|DROPPED
1b 4f 35 70|-H|DROPPED
1b 5b 32 30 30 7e|-H|DROPPED
1b 5b 32 30 31 7e|-H|DROPPED
1b 5b 31 3b 35 41|-H|DROPPED
1b 5b 3f 31 3b 32 63|-H|DROPPED'
KEYPAD_TERMS="xterm-256color screen tmux-256color linux"

for PANE_TERM in $KEYPAD_TERMS; do
  infocmp "$PANE_TERM" >/dev/null 2>&1 || fail "no terminal description for $PANE_TERM"
  tmux_start 80 25 "$PROBE"
  wait_for "the first screen on $PANE_TERM" line_is $COUNT_ROW "COUNT 0"
  count=0
  check_keys " on $PANE_TERM" <<<"$KEYPAD_KEYS"
  check_keys " on $PANE_TERM" <<<"$UNBOUND_KEYS"
  t send-keys -t probe C-x
  wait_for "keyprobe to end on $PANE_TERM" program_ended
done
unset PANE_TERM

# --- "441.23750" typed on the keypad into a frequency of radioprog. The
# sample radio made a band TM (400-480 MHz) one: each byte changed is
# balanced in the image's checksum byte, so that the read accepts it.
IMAGE_CHECKSUM=0x6F
image_byte() { od -An -tu1 -j "$(($2))" -N1 "$1" | tr -d ' '; }
write_image_byte() {
  printf "\\x$(printf %02x "$(($3))")" | dd of="$1" bs=1 seek="$(($2))" conv=notrunc status=none
}
set_image_byte() {
  local file="$1" address="$2" value="$(($3))" old sum
  old="$(image_byte "$file" "$address")"
  sum="$(image_byte "$file" $IMAGE_CHECKSUM)"
  write_image_byte "$file" "$address" "$value"
  write_image_byte "$file" $IMAGE_CHECKSUM $(((sum + old - value) & 0xFF))
}
uhf="$TMUX_DIR/uhf-radio"
mkdir -p "$uhf"
cp "$WORK_DIR/sample-radio.eep" "$uhf/" || fail "no sample radio in $WORK_DIR"
set_image_byte "$uhf/sample-radio.eep" 4 $((($(image_byte "$uhf/sample-radio.eep" 4) & 0xF0) | 5))
address=6
for constant in 0x71 0x5A 0x70 0x5A; do  # the band's constants
  set_image_byte "$uhf/sample-radio.eep" $address $constant
  address=$((address + 1))
done
cd "$uhf" || fail "no directory $uhf"
wrapper="$TMUX_DIR/radioprog-with-radio"
for PANE_TERM in $KEYPAD_TERMS; do
  start_test_radio "$RADIO"
  printf '#!/bin/sh\ncd %q && ZLP_COM1=%q exec %q\n' "$WORK_DIR" "$RADIO_TTY" "$RADIOPROG" >"$wrapper"
  chmod +x "$wrapper"
  tmux_start 80 25 "$wrapper"
  wait_for_initial_menu " on $PANE_TERM"
  read_radio " on $PANE_TERM"
  to_channel_table " on $PANE_TERM"
  wait_for "the UHF radio's frequencies on $PANE_TERM" \
    eval 'screen_line 6 | grep -qF "Tx   Yes   401.00000"'
  # Channel 1's Tx frequency.
  t send-keys -t probe Down Right
  t send-keys -t probe KP4 KP4 KP1 KP. KP2 KP3 KP7 KP5 KP0 KPEnter
  wait_for "441.23750 typed on the keypad on $PANE_TERM" \
    eval 'screen_line 6 | grep -qF "Tx   Yes   441.23750    No"'
  screen_line 5 | grep -qF "Rx   Yes   401.00000" || fail "the Rx frequency changed on $PANE_TERM"
  leave_radioprog Escape " on $PANE_TERM"
done
unset PANE_TERM
stop_test_radio

# --- a terminal smaller than 80x25
tmux_start 60 20 "$PROBE"
wait_for "keyprobe to end on a small terminal" program_ended
[ "$(program_status)" = 1 ] || fail "exit status $(program_status) on 60x20, want 1"
output_has "needs a terminal of at least 80 columns and 25 rows; this one has 60 x 20" ||
  fail "no readable size message on the restored screen"

echo "terminal_e2e: all checks passed"
