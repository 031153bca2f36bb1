#!/usr/bin/env bash
# A program waiting for a key must not spin: idle for 10 seconds in tmux it
# has to use less than 1% of one core (0.1 s of CPU time). The program is
# keyprobe, or any program with the text it shows once it waits (radioprog
# waits with its title-bar clock running).
set -u
PROBE="${1:?usage: idle_cpu.sh PROGRAM [TEXT_WHEN_READY]}"
READY_TEXT="${2:-}"
. "$(dirname "$0")/tmux_lib.sh"

IDLE_SECONDS=10

# utime + stime of a process, in clock ticks. The name field may hold
# spaces, so count fields after its closing parenthesis.
cpu_ticks() {
  local stat
  stat="$(cat "/proc/$1/stat")" || fail "process $1 is gone"
  set -- ${stat##*) }
  echo $(( ${12} + ${13} ))
}

tmux_start 80 25 "$PROBE"
if [ -n "$READY_TEXT" ]; then
  wait_for "the first screen" screen_has "$READY_TEXT"
else
  wait_for "the first screen" line_is 11 "COUNT 0"
fi
pid="$(program_pid)"
[ -n "$pid" ] || fail "no program process"
ticks_per_second="$(getconf CLK_TCK)"

before="$(cpu_ticks "$pid")"
sleep "$IDLE_SECONDS"
after="$(cpu_ticks "$pid")"
program_ended && fail "the program ended while idle"

used=$((after - before))
# 1% of one core over the wait, in ticks.
limit=$((ticks_per_second * IDLE_SECONDS / 100))
seconds="$(awk -v t="$used" -v hz="$ticks_per_second" 'BEGIN { printf "%.3f", t / hz }')"
percent="$(awk -v t="$used" -v hz="$ticks_per_second" -v s="$IDLE_SECONDS" \
  'BEGIN { printf "%.2f", 100 * t / hz / s }')"
echo "idle CPU: ${seconds} s in ${IDLE_SECONDS} s (${percent}% of one core; limit 1%)"
[ "$used" -lt "$limit" ] || fail "the program used ${seconds} s of CPU while idle"
echo "idle_cpu: passed"
