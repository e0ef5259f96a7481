#!/usr/bin/env bash
# The game's command line: --help (or -h), which lists the options and the
# keys, and --version print and start nothing, an unknown option or a bad
# value (of --mode, --pace, --texts, --stats) prints the usage to standard
# error and ends with status 2 before any window opens, --stats prints the
# history of games without a display, and --fullscreen opens the window
# over the whole screen, which F11 turns back into the designed window and again into
# fullscreen. The arguments also pass through run_game, the launcher's
# runner, and through scripts/play.sh, whose build prints nothing unless it
# fails. Needs a 1920 x 1080 display.
#
# Usage: command-line.sh KORVANE_BINARY SOURCE_DIR [LAUNCHER]
# LAUNCHER as for play-game.sh. With KO_SCREENSHOT_DIR set, saves
# fullscreen.png there.
set -u

binary=${1:?korvane binary}
source_dir=${2:?source directory}
IFS=';' read -r -a launcher <<<"${3:-}"

# shellcheck source=tests/support/program-run.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/program-run.sh"
need_display_and_tools xdotool import

root=$(mktemp -d /tmp/korvane-command-line-XXXXXX)
scratch_dir=$root

fail() {
  echo "FAIL: $*"
  [ -f "$root/work/korvane.log" ] && { echo "--- korvane.log"; cat "$root/work/korvane.log"; }
  exit 1
}

mkdir -p "$root/work" "$root/data" || fail "cannot make $root"
cp "$source_dir/run/ko-font.ttf" "$root/work/" &&
  cp -r "$source_dir/sprites" "$source_dir/sounds" "$root/" &&
  cp "$source_dir/data/data.txt" "$root/data/" || fail "cannot copy the game's files"
cd "$root/work" || fail "cannot enter $root/work"

# run ARGS...: runs the program to its end; sets $status, $out and $err.
run() {
  ALSOFT_DRIVERS=null timeout 20 "${launcher[@]}" "$binary" "$@" >out.txt 2>err.txt
  status=$?
  out=$(cat out.txt)
  err=$(cat err.txt)
}

version=$(sed -n 's/^project(Korvane VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

run --version
[ "$status" = 0 ] && [ "$out" = "korvane $version" ] && [ -z "$err" ] ||
  fail "--version: status $status, output '$out', errors '$err'"

run --help
[ "$status" = 0 ] && [ -z "$err" ] || fail "--help: status $status, errors '$err'"
for option in --fullscreen --mode --pace --texts --mute --sound --help -h --version F11; do
  grep -q -- "$option" out.txt || fail "--help does not mention $option: $out"
done
# Every key of the game, each on a line of its own that says what it does.
for key in P Q M S T Enter R F9 F10 F11; do
  grep -qE -- "^ +$key +[a-z]" out.txt || fail "--help does not list the key $key: $out"
done
usage=$out
run -h
[ "$status" = 0 ] && [ -z "$err" ] && [ "$out" = "$usage" ] ||
  fail "-h is not --help: status $status, output '$out', errors '$err'"

for bad in --bogus -x -help --h fullscreen "--fullscreen --nope" "--mode sentences" "--pace=slow" \
  --pace "--mute=yes" "--texts=" "--stats=json" "--stats summary"; do
  # shellcheck disable=SC2086
  run $bad
  [ "$status" = 2 ] || fail "$bad: status $status, not 2"
  [ -z "$out" ] || fail "$bad: printed '$out' to standard output"
  case $err in *"$usage"*) ;; *) fail "$bad: no usage on standard error: '$err'" ;; esac
done

# The history, printed with no display at all: CSV with its header, and
# the summary; none yet is a header alone.
DISPLAY= run --stats
[ "$status" = 0 ] && [ -z "$err" ] && [ "$out" = "$(head -1 <<<"$out")" ] &&
  [[ $out == ended,mode,* ]] || fail "--stats without a history: status $status, '$out', '$err'"
printf 'korvane history 1\ngame 1796083200 words fast 120 61500 30 25 3 2 5 89 61:3:1 -\n' \
  >"$root/data/history.txt"
DISPLAY= run --stats
[ "$status" = 0 ] && [ -z "$err" ] && [ "$(wc -l <out.txt)" = 2 ] &&
  grep -qx '2026-12-01T00:00:00Z,words,fast,built-in,1,120,61.500,30,25,3,2,5,89,a=3/1' out.txt ||
  fail "--stats: status $status, output '$out', errors '$err'"
DISPLAY= run --stats=summary
[ "$status" = 0 ] && [ -z "$err" ] && grep -q '^2026-12  words  *1 ' out.txt ||
  fail "--stats=summary: status $status, output '$out', errors '$err'"
[ ! -e korvane.log ] || fail "a run that only printed started the game: $(cat korvane.log)"

# The launcher's runner passes its arguments on, and a run that only
# printed is no failed start.
# shellcheck source=packaging/run-game.sh
source "$source_dir/packaging/run-game.sh"
printed=$(run_game "${launcher[@]}" "$binary" --version) ||
  fail "run_game takes a --version run for a failed start"
[ "$printed" = "korvane $version" ] || fail "run_game does not pass --version on: '$printed'"
printed=$(run_game "${launcher[@]}" "$binary" -h) || fail "run_game takes a -h run for a failed start"
[ "$printed" = "$usage" ] || fail "run_game does not pass -h on: '$printed'"
run_game "${launcher[@]}" "$binary" --bogus 2>/dev/null
[ $? = 2 ] || fail "run_game does not pass the status of an unknown option on"

# scripts/play.sh builds in silence: with the game built, what it prints is
# the game's alone. A failed build shows its output on standard error and
# starts nothing.
play_build=$(cd "$(dirname "$binary")" && pwd)
for option in --help -h --version; do
  KO_BUILD_DIR=$play_build timeout 120 bash "$source_dir/scripts/play.sh" "$option" >out.txt 2>err.txt
  status=$?
  expected=$usage
  [ "$option" = --version ] && expected="korvane $version"
  [ "$status" = 0 ] && [ "$(cat out.txt)" = "$expected" ] && [ ! -s err.txt ] ||
    fail "play.sh $option: status $status, output '$(cat out.txt)', errors '$(cat err.txt)'"
done
: >not-a-directory
KO_BUILD_DIR=$PWD/not-a-directory/build timeout 120 bash "$source_dir/scripts/play.sh" --version \
  >out.txt 2>err.txt
status=$?
[ "$status" != 0 ] && [ ! -s out.txt ] && grep -q "CMake Error" err.txt && grep -q "failed" err.txt ||
  fail "play.sh after a failed build: status $status, output '$(cat out.txt)', errors '$(cat err.txt)'"

# The first client here: the display may still be resetting after the
# last test's programs left, and turn it away for a moment.
geometry=
for _ in $(seq 20); do
  geometry=$(xdotool getdisplaygeometry 2>/dev/null) && break
  sleep 0.1
done
[ "$geometry" = "1920 1080" ] || fail "needs a 1920 x 1080 display, not '$geometry'"

ALSOFT_DRIVERS=null "${launcher[@]}" "$binary" --fullscreen >game-output.txt 2>&1 &
game_pid=$!

# expect_size W H: waits for the window of that size and focuses it.
expect_size() {
  local size=
  for _ in $(seq 100); do
    find_window "$game_pid" game-output.txt
    size=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ "$size" = "$1x$2" ] && return 0
    sleep 0.1
  done
  fail "the window is $size, not $1x$2"
}

expect_size 1920 1080
sleep 1
if [ -n "${KO_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$KO_SCREENSHOT_DIR" && import -window "$window" "$KO_SCREENSHOT_DIR/fullscreen.png"
fi
xdotool key F11
expect_size 1024 768
xdotool key F11
expect_size 1920 1080
# Still the title screen, which Q leaves.
sleep 0.5
xdotool key --delay 30 q
ends_within_10s "$game_pid" || fail "Q did not end the game after the switches"
wait "$game_pid"
[ $? = 0 ] || fail "the game ended with status $?"
grep -q "setFullscreen(): windowed" korvane.log || fail "no switch in the log"
echo "passed"
