#!/usr/bin/env bash
# Plays a game typed in order through the real program's window, as a
# typist would: every block reads one known line of letters, capitals,
# digits and punctuation, typed as written with xdotool until blocks go and
# the score moves; then hands off until a block reaches the ship. The live
# speed display moves, and the typing record keeps the game under the
# words-in-order names, the other way's figures untouched.
#
# Usage: play-words.sh KORVANE_BINARY SOURCE_DIR [LAUNCHER]
# LAUNCHER as for play-game.sh. Needs an X display in DISPLAY, xdotool and
# ImageMagick (import, convert, compare); exits 77 (skipped) when one is
# missing, or 1 with KO_REQUIRE_TOOLS set. Exits 77 too while the program
# has no --mode option to choose the way of playing.
set -u

binary=${1:?korvane binary}
source_dir=${2:?source directory}
IFS=';' read -r -a launcher <<<"${3:-}"

# shellcheck source=tests/support/program-run.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/program-run.sh"
need_display_and_tools xdotool import convert compare

if ! "${launcher[@]}" "$binary" --help 2>&1 | grep -q -- '--mode'; then
  echo "skipped: the program has no --mode option"
  exit 77
fi

started=$SECONDS
root=$(mktemp -d /tmp/korvane-words-XXXXXX)
scratch_dir=$root
line="Boo 42, it's ok!"

fail() {
  echo "FAIL after $((SECONDS - started)) s: $*"
  if [ -f "$root/work/korvane.log" ]; then
    echo "--- korvane.log"
    cat "$root/work/korvane.log"
  fi
  exit 1
}

log() { echo "[$((SECONDS - started)) s] $*"; }

mkdir -p "$root/work" "$root/data" || fail "cannot make $root"
cp "$source_dir/run/ko-font.ttf" "$root/work/" &&
  cp -r "$source_dir/sprites" "$source_dir/sounds" "$root/" || fail "cannot copy the game's files"
printf 'numbers 1\nnumber 1\n%s\n' "$line" >"$root/data/data.txt" || fail "cannot write the texts"
score_file=$root/data/score.txt
stats_file=$root/data/stats.txt
shots=$root/shots
mkdir -p "$shots"

cd "$root/work" || fail "cannot enter $root/work"
ALSOFT_DRIVERS=null "${launcher[@]}" "$binary" --mode words >game-output.txt 2>&1 &
game_pid=$!

running() { kill -0 "$game_pid" 2>/dev/null; }

find_window "$game_pid" game-output.txt

shot() { import -window "$window" "$1" 2>/dev/null || fail "cannot grab the window into $1"; }
difference() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
points_area() { convert "$1" -crop 300x140+0+0 +repage "$2"; }
speed_area() { convert "$1" -crop 300x140+724+0 +repage "$2"; }

sleep 1.5
xdotool key p
sleep 1
running || fail "the game exited after P"
shot "$shots/start.png"
points_area "$shots/start.png" "$shots/points-0.png"
speed_area "$shots/start.png" "$shots/speed-0.png"

# The line as written, again and again: typed before a block is there it
# types nothing, and typed from its start it clears the target.
scored=
typing_started=$SECONDS
while [ $((SECONDS - typing_started)) -lt 100 ]; do
  xdotool type --delay 40 "$line"
  running || fail "the game exited while typing"
  shot "$shots/typing.png"
  points_area "$shots/typing.png" "$shots/points.png"
  if [ -z "$scored" ] && [ "$(difference "$shots/points-0.png" "$shots/points.png")" -gt 0 ]; then
    scored=$SECONDS
    log "the score moved"
  fi
  [ -n "$scored" ] && [ $((SECONDS - scored)) -ge 6 ] && break
done
[ -n "$scored" ] || fail "typing the line in order never scored"
speed_area "$shots/typing.png" "$shots/speed.png"
[ "$(difference "$shots/speed-0.png" "$shots/speed.png")" -gt 0 ] ||
  fail "the speed display still shows its first value after scoring"

waiting_started=$SECONDS
while [ ! -f "$score_file" ]; do
  running || fail "the game exited while waiting for the end"
  [ $((SECONDS - waiting_started)) -lt 150 ] || fail "no block reached the ship in 150 s"
  sleep 0.2
done
sleep 1.5
log "game over"
grep -qx 'words_games_played 1' "$stats_file" ||
  fail "no words-in-order game in the typing record: $(cat "$stats_file" 2>&1)"
grep -qE '^words_best_wpm [1-9][0-9]*$' "$stats_file" ||
  fail "the words-in-order speed is not kept: $(cat "$stats_file")"
grep -qx 'games_played 0' "$stats_file" ||
  fail "the game counted as one of the other way: $(cat "$stats_file")"
log "the typing record holds $(grep words_best_wpm "$stats_file")"

xdotool key r
sleep 1.5
xdotool key q
for _ in $(seq 100); do
  running || break
  sleep 0.1
done
running && fail "Q did not end the program"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
if grep -E 'Warning|sad|failed|unable' korvane.log; then
  fail "complaints in korvane.log"
fi
log "passed"
