#!/usr/bin/env bash
# Builds Korvane and starts the game, passing on its arguments (--help
# lists them). Installs missing Debian packages first (as root). Works from
# any current directory.
#
# The build keeps quiet unless it fails, so that what the game prints (its
# help, a reason it could not start) is all there is to read; a failed
# build's output goes to standard error. KO_BUILD_DIR names the build
# directory (build/ by default).
set -euo pipefail

ROOT=$(cd "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/.." && pwd)
BUILD=${KO_BUILD_DIR:-$ROOT/build}
[[ "$BUILD" == /* ]] || BUILD=$PWD/$BUILD

bash "$ROOT/scripts/install-deps.sh"

build_output=$(mktemp "${TMPDIR:-/tmp}/korvane-play.XXXXXX")
trap 'rm -f "$build_output"' EXIT
# Minutes of silence would look like a hang.
[[ -x "$BUILD/korvane" ]] || echo "play: building the game in $BUILD; the first time takes a few minutes" >&2
# Only the game itself: the tests are not needed to play.
if ! { cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  cmake --build "$BUILD" --target korvane --parallel "$(nproc)"; } >"$build_output" 2>&1; then
  cat "$build_output" >&2
  echo "play: the build in $BUILD failed; its output is above" >&2
  exit 1
fi

# A file named on the command line (--texts) is found from here.
export KO_START_DIR=$PWD
# The game finds its font and data relative to run/ and writes its log there.
# shellcheck source=packaging/run-game.sh
source "$ROOT/packaging/run-game.sh"
cd "$ROOT/run"
run_game "$BUILD/korvane" "$@"
