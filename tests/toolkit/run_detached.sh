#!/bin/sh
# Runs built programs the way they run on a console: copied to an empty
# folder, the source tree hidden (an empty tmpfs over it, in a mount namespace
# of their own) and only loopback networking.
#   run_detached.sh SOURCE_DIR TEST_PROGRAM GTEST_FILTER [UI_PROGRAM]
# The test program must pass its filtered tests; the UI program, started
# headless, must still be running after two seconds.
set -eu
src=$1 test_prog=$2 filter=$3 ui=${4:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$test_prog" "$tmp/test"
[ -z "$ui" ] || cp "$ui" "$tmp/ui"
mkdir "$tmp/home"
cd "$tmp"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" TMPDIR="$tmp" SDL_VIDEODRIVER=dummy UI_HIDDEN_SOURCE_DIR="$src" \
  unshare --mount --net --map-root-user sh -c '
    set -e
    ip link set lo up
    mount -t tmpfs none "$UI_HIDDEN_SOURCE_DIR"
    ./test --gtest_filter="$1"
    [ ! -e ./ui ] && exit 0
    set +e
    timeout 2 ./ui > ui.log 2>&1
    rc=$?
    [ $rc -eq 124 ] && exit 0
    echo "ui ended early with status $rc:"; cat ui.log
    exit 1' sh "$filter"
