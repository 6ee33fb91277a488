#!/usr/bin/env bash
# test.sh [--quick]: what CI runs. Sets up, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test; then every test again under
# ThreadSanitizer, a short fuzz run, the layout check and the Windows step
# (windows.sh: cross-build, tests and smoke test under Wine; UI_WINDOWS=0
# leaves it out). Every build treats warnings as errors. A failed step does
# not stop the ones after it; the end lists each step's time and outcome.
#   --quick  the daily loop: the edition-dependent suites in one edition
#            only, no fuzz run and no Windows step.
# Tests write only inside a temporary folder of this run, removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0
case ${1:-} in
  --quick) quick=1 ;;
  "") ;;
  *) sed -n '2,10p' "$0"; exit 2 ;;
esac
export UI_WERROR=ON
dir=$root/build-test
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs

# Another user's leftovers in the shared temporary folder cannot get in the way.
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/ui-test.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

steps=() failed=()
start=$SECONDS
# step NAME COMMAND...: runs and times one step; a failure is noted.
step() {
  local name=$1 t0=$SECONDS rc=0
  shift
  echo "test: == $name"
  "$@" || rc=$?
  local line
  line=$(printf '%-12s %5d s  %s' "$name" $((SECONDS - t0)) "$([ $rc -eq 0 ] && echo ok || echo "FAILED ($rc)")")
  steps+=("$line")
  echo "test: $line"
  ((rc == 0)) || failed+=("$name")
}

build() {
  bash "$root/scripts/build.sh" "$dir" -DUI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DUI_BENCH=OFF -DUI_WERROR=ON \
    -DUI_TEST_ONE_EDITION=$([ $quick = 1 ] && echo ON || echo OFF)
}
run_tests() {
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  local rc=0
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 600) || rc=$?
  # The slowest tests (CTest starts them first next time).
  local cost=$dir/Testing/Temporary/CTestCostData.txt
  if [ -e "$cost" ]; then
    echo "test: the 30 slowest tests (seconds)"
    sed '/^---/,$d' "$cost" | sort -k3 -g -r | head -n 30 | awk '{printf "  %7.2f  %s\n", $3, $1}'
  fi
  return $rc
}
left_behind() {
  # Every test writes only inside a folder of its own, and removes it.
  local left
  left=$(ls -A "$TMPDIR")
  [ -z "$left" ] && return 0
  echo "test: the tests left these in the temporary folder:"
  echo "$left" | sed 's/^/  /'
  return 1
}

step setup bash "$root/scripts/setup.sh"
step build build
step tests run_tests
step tmp-clean left_behind
step tsan bash "$root/scripts/tsan.sh"
((quick)) || step fuzz bash "$root/scripts/fuzz-smoke.sh"
step format bash "$root/scripts/format.sh" --check
if ((quick == 0)) && [ "${UI_WINDOWS:-1}" != 0 ]; then
  step windows env UI_CONSOLE_SIM="$dir/tests/support/console-sim" bash "$root/scripts/windows.sh"
fi

echo "test: steps on $(nproc) cores"
printf '  %s\n' "${steps[@]}"
echo "test: $((SECONDS - start)) s in all"
if ((${#failed[@]})); then
  echo "test: FAILED: ${failed[*]}"
  exit 1
fi
echo "test: all passed"
