#!/usr/bin/env bash
# The real program started and stopped again and again on an X server that
# resets whenever its last client leaves, as X servers and xvfb-run do by
# default. A reset drops new connections for a moment; a start-up that let
# the server reset just before the window library connected ended in an
# abort. Every start must open the window and end with status 0 on SIGTERM.
# The server is the script's own: no other client may keep it from
# resetting, and the script itself connects only once the window is open.
#
# Usage: start-on-resetting-display.sh KORVANE_BINARY SOURCE_DIR [LAUNCHER [RUNS]]
# LAUNCHER as for play-game.sh; RUNS starts, 50 unless given. Needs Xvfb,
# xauth, xdpyinfo, xprop and xdotool: without them exits 77 (skipped), or 1
# (failed) with KO_REQUIRE_TOOLS set. KO_KEEP_TEST_DIR=1 keeps the scratch
# directory.
set -u

binary=${1:?korvane binary}
source_dir=${2:?source directory}
IFS=';' read -r -a launcher <<<"${3:-}"
runs=${4:-50}

# shellcheck source=tests/support/program-run.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/program-run.sh"
need_tools Xvfb xauth xdpyinfo xprop xdotool
# shellcheck source=scripts/xvfb.sh
source "$source_dir/scripts/xvfb.sh"
make_scratch korvane-resetting-display || exit 1
scratch_dir=$SCRATCH
trap 'stop_program_and_clean_up; stop_xvfb' EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$scratch_dir/work/korvane.log" ] && { echo "--- korvane.log"; cat "$scratch_dir/work/korvane.log"; }
  exit 1
}

start_xvfb 1024x768 || fail "cannot start Xvfb"

# xprop ARGS...: xprop, again while the display turns it away, as one that
# is resetting does for a moment after a client has left.
xprop_when_let_in() {
  for _ in $(seq 20); do
    xprop "$@" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# A property set on the root window is gone once its client has left and
# the server has reset; on a server that does not reset this test proves
# nothing.
xprop_when_let_in -root -f KO_RESET_CHECK 8s -set KO_RESET_CHECK set ||
  fail "cannot set a property on the new display"
reset=
for _ in $(seq 20); do
  if xprop_when_let_in -root KO_RESET_CHECK | grep -qE 'no such atom|not found'; then
    reset=yes
    break
  fi
  sleep 0.1
done
[ -n "$reset" ] || fail "the display keeps its state between clients: it does not reset"

mkdir -p "$scratch_dir/work" "$scratch_dir/data" &&
  cp "$source_dir/run/ko-font.ttf" "$scratch_dir/work/" &&
  cp -r "$source_dir/sprites" "$source_dir/sounds" "$scratch_dir/" &&
  cp "$source_dir/data/data.txt" "$scratch_dir/data/" || fail "cannot copy the game's files"
cd "$scratch_dir/work" || fail "cannot enter $scratch_dir/work"

for ((run = 1; run <= runs; run++)); do
  ALSOFT_DRIVERS=null "${launcher[@]}" "$binary" >output.txt 2>&1 &
  game_pid=$!
  # Hands off the display while the program starts: a client of ours
  # would keep the server from resetting under it.
  for _ in $(seq 10); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    status=$?
    game_pid=
    fail "start $run of $runs ended with status $status: $(cat output.txt)"
  fi
  find_window "$game_pid" output.txt
  kill -TERM "$game_pid"
  ends_within_10s "$game_pid" || fail "start $run of $runs: SIGTERM did not end the program"
  wait "$game_pid"
  status=$?
  game_pid=
  [ "$status" = 0 ] || fail "start $run of $runs: status $status after SIGTERM: $(cat output.txt)"
done
echo "passed: $runs starts, each opened its window"
