#!/usr/bin/env bash
# Sets up, builds and starts the program in its default edition.
# The console search broadcasts on every adapter, so the program runs in a
# network namespace of its own with only loopback, unless UI_HOST_NET=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" "$@"
cd "$root/build"
if [ "${UI_HOST_NET:-0}" = 1 ]; then
  exec ./app/ui
fi
exec unshare --net sh -c 'ip link set lo up && exec ./app/ui'
