#!/usr/bin/env bash
# build.sh [BUILD_DIR] [cmake options...]: configures and builds.
#   JOBS=N  compile jobs (default: all cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}; shift || true
cmake -S "$root" -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}"
