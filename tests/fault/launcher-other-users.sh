#!/usr/bin/env bash
# Another local user against the installed launcher's per-user directory:
#   - a directory made under umask 000 lets them plant nothing;
#   - in the open folders an older version left, their links to the
#     player's own files (in place of the score, the record, their locks,
#     the log, the block texts and the old copy's fixed name) stop the
#     launcher with a message, and the player's files stay as they were;
#   - so does a per-user directory that is a link to a folder of theirs,
#     or a link of theirs.
# The test runs as the player and creates the other user, so it needs root
# and useradd; without them it is skipped (status 77). The game is started
# without a display: what is checked happens before it opens a window.
#
# Usage: launcher-other-users.sh BUILD_DIR
# KO_KEEP_TEST_DIR=1 keeps the scratch directory.
set -u

build_dir=${1:?build directory}

fail() {
  echo "FAIL: $*"
  exit 1
}

if [ "$(id -u)" -ne 0 ] || ! command -v useradd >/dev/null || ! command -v runuser >/dev/null; then
  echo "skipped: this test needs root, useradd and runuser to create a second user"
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvane other users.XXXXXX")
other=
clean_up() {
  [ -z "$other" ] || userdel "$other" 2>/dev/null
  if [ -n "${KO_KEEP_TEST_DIR:-}" ]; then
    echo "test directory kept: $scratch"
  else
    rm -rf "$scratch"
  fi
}
trap clean_up EXIT

# A name no user has yet, removed again at exit.
name=ko-other-$$
while id "$name" >/dev/null 2>&1; do name=ko-other-$$-$RANDOM; done
useradd --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$name" ||
  fail "cannot create the user $name"
other=$name
as_other() { runuser -u "$other" -- "$@"; }

# The other user must get as far as the player's directory.
chmod 0755 "$scratch"
prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" --component Runtime >"$scratch/install.txt" 2>&1 ||
  fail "cannot install: $(cat "$scratch/install.txt")"
launcher=$prefix/bin/korvane
data_home=$scratch/data
home=$data_home/korvane

# launch NAME: the launcher as the player, with no display, under umask
# 000; its status in $status and its standard error in $err.
launch() {
  local name=$1
  (cd "$scratch" && umask 000 && exec env -u DISPLAY XDG_DATA_HOME="$data_home" \
    ALSOFT_DRIVERS=null timeout 30 "$launcher") >"$scratch/$name.out" 2>"$scratch/$name.err"
  status=$?
  err=$(cat "$scratch/$name.err")
  [ "$status" -ne 124 ] || fail "$name: still running after 30 s"
}

# expect_refusal NAME PATH: the launcher ended with status 1, saying that
# PATH belongs to the other user, before the game started.
expect_refusal() {
  [ "$status" -eq 1 ] || fail "$1: status $status, not 1: $err"
  [[ "$err" == "korvane: refusing to start: $2 belongs to user $other, not to you"* ]] ||
    fail "$1: the launcher does not say that $2 belongs to $other: $err"
  [[ "$err" != *"the game could not start"* ]] || fail "$1: the game was started: $err"
}

# --- A directory made under umask 000 ---------------------------------------------

launch first
[[ "$err" == *"the game could not start"*"DISPLAY is not set"* ]] ||
  fail "first start: the game did not get as far as the display: $err"
for dir in "$home" "$home/run" "$home/data"; do
  as_other ln -s /nonexistent "$dir/planted" 2>/dev/null && fail "$other could plant a link in $dir"
done
as_other cat "$home/run/korvane.log" >/dev/null 2>&1 && fail "$other could read the player's log"
echo "under umask 000, $other can plant nothing and read nothing"

# --- An older version's open folders, with the other user's links in them ---------

victim=$scratch/bashrc
for planted in data/stats.txt data/score.txt data/score.txt.lock data/stats.txt.lock \
  run/korvane.log data/data.txt data/data.txt.new; do
  echo "the player's own file" >"$victim"
  chmod 0777 "$data_home" "$home" "$home/run" "$home/data"
  # The next start copies the block texts again.
  [ -L "$home/data/data.txt" ] || echo "an older release" >>"$home/data/data.txt"
  rm -f "$home/$planted"
  as_other ln -s "$victim" "$home/$planted" || fail "$other cannot plant $planted"
  launch "planted-${planted//\//-}"
  [ "$(cat "$victim")" = "the player's own file" ] ||
    fail "the player's file was written through $other's link $planted"
  expect_refusal "$planted" "$home/$planted"
  rm -f "$home/$planted"
done
echo "$other's links are refused:"
sed 's/^/    /' "$scratch/planted-data-stats.txt.err"

# --- A per-user directory that is the other user's, or their link ----------------------

theirs=$scratch/theirs
mkdir "$theirs" && chown "$other" "$theirs" && chmod 0777 "$theirs"
mine=$scratch/mine
mkdir "$mine"
data_home=$scratch/data2
mkdir "$data_home"
home=$data_home/korvane
for case in "their folder" "their link"; do
  rm -f "$home"
  if [ "$case" = "their folder" ]; then
    ln -s "$theirs" "$home"
  else
    ln -s "$mine" "$home" && chown -h "$other" "$home"
  fi
  launch "${case// /-}"
  expect_refusal "$case" "$home"
  [ -z "$(find "$theirs" "$mine" -mindepth 1)" ] ||
    fail "$case: the launcher wrote into the linked folder: $(ls -AR "$theirs" "$mine")"
done
echo "a per-user directory that is $other's folder or link is refused: $err"
echo "passed"
