#!/usr/bin/env bash
# The installed launcher's per-user directory, as one user sees it:
#   - under umask 000 its folders are still 0700 and the log 0600;
#   - folders an older version left writable by everyone are closed;
#   - the player's own links (the score and record kept elsewhere, the data
#     folder elsewhere) are still followed, but not to a folder that anybody
#     may write in;
#   - a link in place of the log is refused by the game, the file it points
#     at left alone;
#   - launchers started together after an upgrade all refresh the block
#     texts, and leave no temporary behind;
#   - a directory that cannot be made is reported in one line.
# The game is started without a display, or only asked its version: what
# is checked is done before it opens a window.
#
# Usage: launcher-private-home.sh BUILD_DIR
# KO_KEEP_TEST_DIR=1 keeps the scratch directory.
set -u

build_dir=${1:?build directory}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvane private home.XXXXXX")
# shellcheck source=tests/support/program-run.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/program-run.sh"
scratch_dir=$scratch

fail() {
  echo "FAIL: $*"
  exit 1
}

prefix=$scratch/prefix
install_game "$build_dir" "$prefix" >"$scratch/install.txt" ||
  fail "cannot install: $(cat "$scratch/install.txt")"
launcher=$prefix/bin/korvane
installed_texts=$prefix/share/korvane/data/data.txt
data_home=$scratch/data
home=$data_home/korvane

# launch NAME ARGS...: the launcher with no display, under umask 000, its
# status in $status and its standard error in $err (and NAME.err).
launch() {
  local name=$1
  shift
  (cd "$scratch" && umask 000 && exec env -u DISPLAY XDG_DATA_HOME="$data_home" \
    ALSOFT_DRIVERS=null timeout 30 "$launcher" "$@") >"$scratch/$name.out" 2>"$scratch/$name.err"
  status=$?
  err=$(cat "$scratch/$name.err")
  [ "$status" -ne 124 ] || fail "$name: still running after 30 s"
}

mode() { stat -c %a "$1"; }

# --- A first start under umask 000 -----------------------------------------------

launch first
[[ "$err" == *"korvane: the game could not start"*"DISPLAY is not set"* ]] ||
  fail "first start: the game did not get as far as the display: $err"
for dir in "$home" "$home/run" "$home/data"; do
  [ "$(mode "$dir")" = 700 ] || fail "$dir was made with mode $(mode "$dir"), not 700"
done
[ "$(mode "$home/run/korvane.log")" = 600 ] ||
  fail "the log was made with mode $(mode "$home/run/korvane.log"), not 600"
cmp -s "$installed_texts" "$home/data/data.txt" || fail "the block texts were not copied"
echo "umask 000: folders 700, log 600"

# --- Folders an older version made writable by everyone ----------------------------

chmod 0777 "$home" "$home/run" "$home/data"
launch older --version
[ "$status" -eq 0 ] || fail "older layout: status $status: $err"
for dir in "$home" "$home/run" "$home/data"; do
  [ "$(($(stat -c '0%a' "$dir") & 022))" -eq 0 ] || fail "$dir is still writable by others"
done
echo "folders left open by an older version are closed"

# --- The player's own links ----------------------------------------------------------

# The score and record in a folder of the player's, linked from data/; then
# all of data/ kept elsewhere.
kept=$scratch/kept
mkdir -p "$kept"
echo 42 >"$kept/score.txt"
printf 'games_played 3\n' >"$kept/stats.txt"
ln -s "$kept/score.txt" "$home/data/score.txt"
ln -s "$kept/stats.txt" "$home/data/stats.txt"
launch own-file-links --version
[ "$status" -eq 0 ] || fail "the player's own links to the score and record were refused: $err"
mv "$home/data" "$scratch/data elsewhere"
ln -s "$scratch/data elsewhere" "$home/data"
launch own-data-link --version
[ "$status" -eq 0 ] || fail "the player's own link to the data folder was refused: $err"
[ "$(cat "$kept/score.txt")" = 42 ] || fail "the launcher touched the linked score"
echo "the player's own links are followed"
# Anybody could plant links in a linked folder that anybody may write in.
chmod 0777 "$scratch/data elsewhere"
launch open-data-link --version
if [ "$status" -ne 1 ] || [[ "$err" != *"anybody can write in $home/data"* ]]; then
  fail "a linked data folder anybody may write in: status $status: $err"
fi
[ "$(mode "$scratch/data elsewhere")" = 777 ] || fail "the launcher changed the mode of a linked folder"
chmod 0755 "$scratch/data elsewhere"
echo "a linked folder anybody may write in is refused: $err"

# --- A link in place of the log --------------------------------------------------------

echo "a thesis" >"$scratch/thesis.txt"
ln -sf "$scratch/thesis.txt" "$home/run/korvane.log"
launch log-link
[ "$status" -eq 1 ] || fail "log link: status $status, not 1: $err"
[[ "$err" == *"unable to open log file $home/run/korvane.log: "* ]] ||
  fail "log link: the game does not say it cannot open its log: $err"
[[ "$err" == *"korvane: the game could not start"* ]] ||
  fail "log link: the launcher does not say the game could not start: $err"
[ "$(cat "$scratch/thesis.txt")" = "a thesis" ] || fail "the game wrote through the log's link"
rm "$home/run/korvane.log"
echo "a link in place of the log is refused:"
sed 's/^/    /' "$scratch/log-link.err"

# --- Launchers started together after an upgrade -------------------------------------

rm "$home/data" && mv "$scratch/data elsewhere" "$home/data"
failures=0
for round in $(seq 20); do
  echo "release $round" >"$home/data/data.txt"
  pids=()
  for n in 1 2 3 4; do
    (cd "$scratch" && exec env XDG_DATA_HOME="$data_home" timeout 30 "$launcher" --version) \
      >"$scratch/together-$n.out" 2>"$scratch/together-$n.err" &
    pids+=($!)
  done
  for n in 1 2 3 4; do
    if ! wait "${pids[$((n - 1))]}" || [ -s "$scratch/together-$n.err" ]; then
      echo "round $round, launcher $n: $(cat "$scratch/together-$n.err")"
      failures=$((failures + 1))
    fi
  done
  cmp -s "$installed_texts" "$home/data/data.txt" || fail "round $round: the block texts were not refreshed"
done
[ "$failures" -eq 0 ] || fail "$failures of 80 launchers started together failed"
leftovers=$(find "$home/data" -mindepth 1 ! -name data.txt ! -name score.txt ! -name stats.txt)
[ -z "$leftovers" ] || fail "temporaries left in data/: $leftovers"
echo "80 launchers, 4 at a time after an upgrade: all refreshed the block texts"

# --- A directory that cannot be made ---------------------------------------------------

echo "not a folder" >"$scratch/file"
data_home=$scratch/file
launch no-directory --version
[ "$status" -eq 1 ] || fail "no directory: status $status, not 1: $err"
[[ "$err" == "korvane: cannot create $scratch/file/korvane"* ]] ||
  fail "no directory: the message does not name the directory: $err"
[ "$(wc -l <"$scratch/no-directory.err")" -eq 1 ] || fail "no directory: not one line: $err"
echo "a directory that cannot be made, in one line: $err"
echo "passed"
