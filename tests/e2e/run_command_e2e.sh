#!/usr/bin/env bash
# ./tools/run in a real terminal: its first word picks the program to start
# (radioprog-v3 the V3.00 edition, mkworkdisk the workdisk utility without a
# test radio), and a word that names no program goes to radioprog V4.00.
# The packages and the build are the command's own steps, not what is under
# test here: stand-ins for dpkg-query and cmake say that everything is
# installed and built.
set -u
SOURCE_DIR="${1:?usage: run_command_e2e.sh SOURCE_DIR BUILD_DIR}"
BUILD_DIR="${2:?}"
. "$(dirname "$0")/tmux_lib.sh"

stubs="$TMUX_DIR/stubs"
mkdir -p "$stubs"
printf '#!/bin/sh\nprintf "install ok installed"\n' > "$stubs/dpkg-query"
printf '#!/bin/sh\nexit 0\n' > "$stubs/cmake"
chmod +x "$stubs/dpkg-query" "$stubs/cmake"

# run_command WORDS...: ./tools/run WORDS in the pane.
run_command() {
  local wrapper="$TMUX_DIR/run"
  {
    printf '#!/bin/sh\nunset ZLP_COM1\nPATH=%q:$PATH WQ_BUILD_DIR=%q exec %q' "$stubs" "$BUILD_DIR" \
      "$SOURCE_DIR/tools/run"
    printf ' %q' "$@"
    printf '\n'
  } > "$wrapper"
  chmod +x "$wrapper"
  tmux_start 80 25 "$wrapper"
}

# radioprog_shows VERSION CODE WORDS...: ./tools/run WORDS starts radioprog
# VERSION, whose title bar carries CODE; Esc at its Initial Menu ends it.
radioprog_shows() {
  local version="$1" code="$2"
  shift 2
  run_command "$@"
  wait_for_initial_menu " (tools/run $*)"
  screen_line 1 | grep -qF "ZLP WQ530  $version" || fail "tools/run $* started no radioprog $version"
  screen_has "$code" || fail "tools/run $* without code number $code"
  leave_initial_menu " (tools/run $*)"
}

radioprog_shows V3.00 "6120 804 31571" radioprog-v3
radioprog_shows V4.00 "6120 804 31573"
radioprog_shows V4.00 "6120 804 31573" radioprog
radioprog_shows V4.00 "6120 804 31573" nosuchword

run_command hwselect
wait_for "hwselect's questionnaire" screen_has "WQ530 Hardware Editor"
leave_hwselect C-x " (tools/run hwselect)"

run_command mkworkdisk
wait_for "mkworkdisk's drive question" screen_has "Selection:"
run_pid="$(program_pid)"
[ -n "$run_pid" ] || fail "no tools/run process"
pgrep -P "$run_pid" -x testradio >/dev/null && fail "tools/run mkworkdisk started a test radio"
t send-keys -t probe -l "a"
wait_for "the continue question" screen_has "Do you want to continue?"
t send-keys -t probe -l "n"
wait_for "mkworkdisk to end" program_ended
[ "$(program_status)" = "0" ] || fail "mkworkdisk's exit status $(program_status), not 0"
echo "run_command_e2e: passed"
