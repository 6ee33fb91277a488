#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs
# every test; then the threaded tests under ThreadSanitizer, a short fuzz run,
# the layout check and the Windows step (windows.sh: cross-build, tests and
# smoke test under Wine; UI_WINDOWS=0 leaves it out). Every build treats
# warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
export UI_WERROR=ON
dir=$root/build-test
bash "$root/scripts/build.sh" "$dir" -DUI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DUI_BENCH=OFF -DUI_WERROR=ON
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$dir" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
bash "$root/scripts/tsan.sh"
bash "$root/scripts/fuzz-smoke.sh"
bash "$root/scripts/format.sh" --check
if [ "${UI_WINDOWS:-1}" != 0 ]; then
  UI_CONSOLE_SIM=$dir/tests/support/console-sim bash "$root/scripts/windows.sh"
fi
