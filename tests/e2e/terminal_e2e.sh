#!/usr/bin/env bash
# The terminal layer end to end: keyprobe in tmux gets keys as a terminal
# sends them and must show the decoded key; the screen must show the CP437
# glyphs as Unicode in the PC's colours, and come back after Ctrl-L and
# resizes; Ctrl-X (status 0) and SIGTERM must restore the terminal and write
# the held output; a terminal below 80x25 must get a readable message and
# status 1.
set -u
PROBE="${1:?usage: terminal_e2e.sh path/to/keyprobe}"
. "$(dirname "$0")/tmux_lib.sh"

KEY_ROW=10
COUNT_ROW=11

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
# tmux keys (several: sent at once), send-keys flag (-l for literal text),
# what keyprobe shows last, how many keys it counts (1 when empty)
while IFS='|' read -r keys flag expect counted; do
  [ -z "$keys" ] && continue
  case "$flag" in
    -l) t send-keys -t probe -l "$keys" ;;
    -H) t send-keys -t probe -H $keys ;;  # raw bytes, as another terminal sends them
    *) t send-keys -t probe $keys ;;
  esac
  if [ "$expect" = "DROPPED" ]; then
    # Nothing may show; a following 'z' must be the next key counted.
    t send-keys -t probe z
    expect="CHAR 7A"
  fi
  count=$((count + ${counted:-1}))
  wait_for "$keys to give $expect (key $count)" \
    eval 'line_is $KEY_ROW "$expect" && line_is $COUNT_ROW "COUNT $count"'
done <<'KEYS'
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
KP0||CHAR 30
KP1||CHAR 31
KP2||CHAR 32
KP5||CHAR 35
KP9||CHAR 39
KP.||CHAR 2E
KP/||CHAR 2F
KP*||CHAR 2A
KP-||CHAR 2D
KP+||CHAR 2B
KPEnter||LOGICAL 7
1b 4f 71|-H|CHAR 31
1b 4f 46|-H|LOGICAL 19
1b 5b 42|-H|LOGICAL 13
1b 5b 36 7e|-H|LOGICAL 21
1b 4f 45|-H|DROPPED
1b 5b 45|-H|DROPPED
1b 4f 4d|-H|LOGICAL 7
1b 5b 32 35 7e|-H|DROPPED
1b 5b 32 30 30 7e|-H|DROPPED
1b 5b 32 30 31 7e|-H|DROPPED
1b 5b 31 3b 35 41|-H|DROPPED
1b 5b 3f 31 3b 32 63|-H|DROPPED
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

# --- a terminal smaller than 80x25
tmux_start 60 20 "$PROBE"
wait_for "keyprobe to end on a small terminal" program_ended
[ "$(program_status)" = 1 ] || fail "exit status $(program_status) on 60x20, want 1"
output_has "needs a terminal of at least 80 columns and 25 rows; this one has 60 x 20" ||
  fail "no readable size message on the restored screen"

echo "terminal_e2e: all checks passed"
