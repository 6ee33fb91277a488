#!/usr/bin/env bash
# run.sh [cmake options...] [-- program options...]: sets up, builds the
# program and the console simulator (no tests, no benchmarks) and starts the
# program. The console search broadcasts on every adapter, so the program
# runs in a network namespace of its own, where the console simulator
# answers behind a virtual adapter pair; UI_HOST_NET=1 searches the host's
# network instead, without the simulator.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake_args=()
while (($#)) && [ "$1" != -- ]; do
  cmake_args+=("$1")
  shift
done
[ "${1:-}" = -- ] && shift
bash "$root/scripts/setup.sh" --run
bash "$root/scripts/build.sh" "$root/build" -DUI_TESTS=OFF -DUI_BENCH=OFF "${cmake_args[@]}"
cd "$root/build"
if [ "${UI_HOST_NET:-0}" = 1 ]; then
  exec ./app/ui "$@"
fi
exec "$root/scripts/netns.sh" -s ./tests/support/console-sim ./app/ui "$@"
