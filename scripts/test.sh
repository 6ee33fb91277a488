#!/usr/bin/env bash
# test.sh [--quick]: what CI runs. Sets up, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test; then every test again under
# ThreadSanitizer, a short fuzz run, the layout check and the Windows step
# (windows.sh: cross-build, tests and smoke test under Wine; UI_WINDOWS=0
# leaves it out). Every build treats warnings as errors. A failed step does
# not stop the ones after it; the end lists each step's time and outcome.
#   --quick  the daily loop: the edition-dependent suites in one edition
#            only, no fuzz run and no Windows step.
# Tests write only inside a temporary folder of this run, removed at the end,
# and no process of the run outlives its step: one still running after it is
# named, killed and fails the step. The last lines name what was skipped,
# with the reasons, and what failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Every process of the run carries UI_TEST_RUN in its environment, whichever
# user it runs as; and the run takes in the orphans of its steps (a child
# subreaper), so that one that cleared its environment is found too.
run_id=${UI_TEST_RUN:-}
if [ "${run_id%%:*}" != $$ ]; then
  UI_TEST_RUN=$$:$(date +%s%N)
  export UI_TEST_RUN
  if command -v python3 >/dev/null; then
    exec python3 -c 'import ctypes, os, sys
ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
os.execvp("bash", ["bash"] + sys.argv[1:])' "$0" "$@"
  fi
fi
quick=0
case ${1:-} in
  --quick) quick=1 ;;
  "") ;;
  *) sed -n '2,10p' "$0"; exit 2 ;;
esac
export UI_WERROR=ON
# The tests never reach the user's desktop: no window opens there, and the
# libraries a display brings in (D-Bus) leak nothing into the leak checks.
# Those that need a display start a private X server of their own.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XAUTHORITY XAUTHLOCALHOSTNAME DBUS_SESSION_BUS_ADDRESS
dir=$root/build-test
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs

# Another user's leftovers in the shared temporary folder cannot get in the way.
run_dir=$(mktemp -d "${TMPDIR:-/tmp}/ui-test.XXXXXX")
trap 'rm -rf "$run_dir"' EXIT
# Others may pass through (not look in): a test hands another user a folder
# of its own inside TMPDIR.
chmod 711 "$run_dir"
export TMPDIR=$run_dir/tmp
logs=$run_dir/logs # each step's output
mkdir "$TMPDIR"
mkdir -m 700 "$logs"

steps=() failed=() names=() skips=()
start=$SECONDS
# step NAME COMMAND...: runs and times one step; a failure is noted with the
# names of what failed in it, and so is a process it left running.
step() {
  local name=$1 t0=$SECONDS rc=0 pid
  shift
  echo "test: == $name"
  # Shown as it comes and kept for the names; a process left behind that
  # still holds the output holds up nothing.
  : >"$logs/$name"
  # Run apart, the step would not hear an interrupt: it is ended with the
  # run, from before it starts (what it started is the run's then). The
  # script waits rather than running tail in the foreground, so that a TERM
  # sent to it alone is heard at once.
  pid=""
  trap 'kill -TERM $pid $(run_processes) 2>/dev/null; exit 130' INT TERM
  # Apart, with errexit still on: a failed command inside fails the step.
  "$@" >>"$logs/$name" 2>&1 &
  pid=$!
  tail -n +1 -s 0.2 --pid=$pid -f "$logs/$name" &
  local shown=$!
  wait $pid || rc=$?
  wait $shown || true
  trap - INT TERM
  ((rc == 0)) || failed_names "$name"
  skipped_names "$name"
  local left=0 line
  left_running "$name" || left=1
  line=$(printf '%-12s %5d s  %s' "$name" $((SECONDS - t0)) "$([ $rc -eq 0 ] && echo ok || echo "FAILED ($rc)")")
  ((left == 0)) || line+=", left processes running"
  steps+=("$line")
  echo "test: $line"
  ((rc == 0 && left == 0)) || failed+=("$name")
}
# failed_names STEP: the failed tests that the step's output names (CTest's
# list, what the test launcher found left running, tsan.sh's and fuzz.sh's
# closing lines), else the step itself.
failed_names() {
  local found
  found=$(sed -n -e '/^The following tests FAILED:/,/^[^[:space:]]/s/^[[:space:]]\+[0-9]\+ - \(.*\)$/\1/p' \
    -e '/^ui-test-launcher: \(.* left running: .*\)$/s//\1/p' \
    -e '/^tsan: failures or races in: /{s///;s/, /\n/g;p}' -e '/^fuzz: findings in /{s///;s/ /\n/g;p}' \
    -e '/^format: these files differ/,${s/^  //p}' "$logs/$1" || true)
  [ -n "$found" ] || found="(see its output above)"
  while IFS= read -r n; do [ -z "$n" ] || names+=("$1: $n"); done <<<"$found"
}
# skipped_names STEP: the skipped tests, with their reasons, that the step's
# output names (run_tests' and tsan.sh's lines).
skipped_names() {
  local n
  while IFS= read -r n; do [ -z "$n" ] || skips+=("$1: $n"); done < <(
    sed -n -e 's/^test: skipped \(.*\)$/\1/p' -e 's/^tsan: skipped \(.*\)$/\1/p' "$logs/$1" || true)
}
# ours PID: the process is one of the run's: a child of this script (orphans
# come to it) or carrying the run's mark. Reads /proc with the shell's own
# built-ins, so that the look starts none.
ours() {
  local stat rest state ppid kv
  local -a env
  [ "$1" != $$ ] && [ "$1" != "$BASHPID" ] || return 1
  { read -r stat </proc/$1/stat; } 2>/dev/null || return 1
  rest=${stat##*) }
  state=${rest%% *} rest=${rest#* }
  ppid=${rest%% *}
  [ "$state" != Z ] || return 1
  [ "$ppid" != $$ ] || return 0
  { mapfile -d '' env </proc/$1/environ; } 2>/dev/null || return 1
  for kv in "${env[@]}"; do
    [ "$kv" != "UI_TEST_RUN=$UI_TEST_RUN" ] || return 0
  done
  return 1
}
# The run's processes other than this script.
run_processes() {
  local p
  for p in /proc/[0-9]*; do
    ! ours "${p#/proc/}" || echo "${p#/proc/}"
  done
}
# left_running STEP: the run's processes still running once a moment has
# passed for those on their way out: named, killed, and false. Each is
# looked at again right before it is named and killed: its number may have
# gone to a process that is not the run's meanwhile.
left_running() {
  local pids p cmd i left=0
  for i in $(seq 10); do
    pids=$(run_processes)
    [ -z "$pids" ] && return 0
    sleep 0.2
  done
  for p in $pids; do
    ours "$p" || continue
    ((left++)) || echo "test: $1 left these processes running (killed now):"
    cmd=$(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null || true)
    echo "  $p $(stat -c %U "/proc/$p" 2>/dev/null || true) ${cmd% }"
    names+=("$1: left running: ${cmd% }")
    kill -KILL "$p" 2>/dev/null || true
  done
  ((left == 0))
}

build() {
  bash "$root/scripts/build.sh" "$dir" -DUI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DUI_BENCH=OFF -DUI_WERROR=ON \
    -DUI_TEST_ONE_EDITION=$([ $quick = 1 ] && echo ON || echo OFF)
}
run_tests() {
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  local rc=0 junit=$dir/Testing/Temporary/results.xml
  rm -f "$junit"
  # A build that registered no test fails: it checked nothing.
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 600 --no-tests=error --output-junit "$junit") || rc=$?
  [ ! -e "$junit" ] || skip_reasons "$junit" || rc=1
  # The slowest tests (CTest starts them first next time).
  local cost=$dir/Testing/Temporary/CTestCostData.txt
  if [ -e "$cost" ]; then
    echo "test: the 30 slowest tests (seconds)"
    # awk reads the whole list: no pipe is cut short.
    sed '/^---/,$d' "$cost" | sort -k3 -g -r | awk 'NR <= 30 {printf "  %7.2f  %s\n", $3, $1}'
  fi
  return $rc
}
# skip_reasons JUNIT: a line "test: skipped NAME: REASON" for each test CTest
# skipped. The reason is what GoogleTest said after "Skipped", else the
# test's last line (a skip code), else CTest's own word.
skip_reasons() {
  python3 - "$1" <<'EOF'
import sys, xml.etree.ElementTree as ET
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    skip = case.find("skipped")
    if skip is None:
        continue
    lines = [l.strip() for l in (case.findtext("system-out") or "").splitlines()]
    why = [l for l in lines if l][-1:]
    for i, l in enumerate(lines):
        if l.endswith(": Skipped"):
            why = [w for w in lines[i + 1:] if w and not w.startswith("[")][:3]
            break
    print(f"test: skipped {case.get('name')}: {' '.join(why) or skip.get('message', '')}")
EOF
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
if ((${#skips[@]})); then
  echo "test: skipped, with the reasons:"
  printf '  %s\n' "${skips[@]}"
fi
if ((${#failed[@]})); then
  echo "test: FAILED: ${failed[*]}"
  printf '  %s\n' "${names[@]}"
  exit 1
fi
echo "test: all passed"
