#!/usr/bin/env bash
# screenshots.sh [NAME...]: renders the widgets and screens headless into
# docs/screens/<NAME>.png (all of them without names). Builds what it needs
# into build-shots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build-shots
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DUI_BENCH=OFF >/dev/null
cmake --build "$dir" -j"${JOBS:-3}" --target ui_screenshots ui_screenshots_32 ui_screenshots_vx32
mkdir -p "$root/docs/screens"
"$dir/tests/screenshots/ui_screenshots" "$root/docs/screens" "$@"
# The screens once more in a 32-channel edition (its own names; none asked
# for is no failure there).
"$dir/tests/screenshots/ui_screenshots_32" "$root/docs/screens" "$@"
# The settings frame in VX32-KTR, the edition with a lamp tab.
"$dir/tests/screenshots/ui_screenshots_vx32" "$root/docs/screens" "$@"
