#!/usr/bin/env bash
# fuzz.sh [-t SECONDS] [-j JOBS] [-runs N] [TARGET...]
# Builds the libFuzzer targets (clang, in build-fuzz/) and runs each named
# target (default: all of them) over its corpus in fuzz/corpus/<target>/.
#   -t SECONDS  deeper search: each target for SECONDS, on JOBS processes
#               (default 2); new inputs, logs and findings go to
#               fuzz/out/<target>/; nothing outside it and build-fuzz/ is written.
#   -runs N     short check: each target for N inputs after its corpus,
#               scratch in build-fuzz/; fails on the first finding. The
#               targets run side by side, one a core.
# The environment's JOBS=N: compile jobs and side-by-side short checks
# (default: all cores).
# Exit status 1 when any target reported a finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=600 jobs=2 runs=0 build_jobs=${JOBS:-$(nproc)}
targets=()
while (($#)); do
  case $1 in
    -t) seconds=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -runs) runs=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

build_targets() {
  mkdir -p "$build"
  { CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DUI_FUZZ=ON -DUI_TESTS=OFF -DUI_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUI_WERROR="${UI_WERROR:-OFF}" &&
    cmake --build "$build" --target fuzz_targets -j"$build_jobs"; } >"$build/build.log" 2>&1
}
# A short check must build; a long search goes on with the targets built
# before when a neighbour's half-done change breaks the build meanwhile.
if ! build_targets; then
  if ((runs > 0)); then
    grep -E 'error|Error' "$build/build.log" | head -40
    exit 1
  fi
  echo "fuzz: build failed, running the targets built before"
fi
if ((${#targets[@]} == 0)); then
  for c in "$root"/fuzz/corpus/*/; do
    t=$(basename "$c")
    [ -x "$build/fuzz/fuzz_$t" ] && targets+=("$t")
  done
fi

failed=()
# smoke TARGET: N inputs; the outcome goes to its folder's "result".
smoke() {
  local t=$1 bin=$build/fuzz/fuzz_$1 corpus=$root/fuzz/corpus/$1 work=$build/fuzz-smoke/$1
  rm -rf "$work" && mkdir -p "$work/new"
  if (cd "$work" && "$bin" -runs="$runs" -timeout=25 -artifact_prefix="$work/" "$work/new" "$corpus" \
        >"$work/log" 2>&1); then
    echo "fuzz $t: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" | tail -1)" >"$work/result"
  else
    { echo "fuzz $t: FINDING (log and input in $work)"; tail -40 "$work/log"; } >"$work/result"
  fi
}
if ((runs > 0)); then
  for t in "${targets[@]}"; do
    [ -x "$build/fuzz/fuzz_$t" ] || continue
    while (($(jobs -rp | wc -l) >= build_jobs)); do wait -n || true; done
    smoke "$t" &
  done
  wait
fi
for t in "${targets[@]}"; do
  bin=$build/fuzz/fuzz_$t
  corpus=$root/fuzz/corpus/$t
  if [ ! -x "$bin" ]; then
    echo "fuzz $t: not built"; failed+=("$t"); continue
  fi
  if ((runs > 0)); then
    cat "$build/fuzz-smoke/$t/result"
    if grep -q FINDING "$build/fuzz-smoke/$t/result"; then failed+=("$t"); fi
  else
    out=$root/fuzz/out/$t
    mkdir -p "$out/corpus"
    rm -f "$out"/fuzz-*.log
    echo "fuzz $t: $seconds s on $jobs processes, logs $out/fuzz-*.log"
    # Each job is a whole fuzzer sharing the corpus folder; its log is fuzz-<n>.log.
    (cd "$out" && "$bin" -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" -timeout=25 \
       -artifact_prefix="$out/" "$out/corpus" "$corpus" >/dev/null 2>&1) || true
    total=0
    for log in "$out"/fuzz-*.log; do
      last=$(grep -E '^#[0-9]+' "$log" | tail -1)
      echo "  $(basename "$log"): $last"
      total=$((total + $(sed -E 's/^#([0-9]+).*/\1/' <<<"${last:-#0}")))
      if grep -qE 'ERROR: |check failed|SUMMARY: ' "$log"; then
        echo "fuzz $t: FINDING (see $log)"; grep -E 'ERROR: |check failed|SUMMARY: |Test unit' "$log" | head; failed+=("$t")
      fi
    done
    echo "fuzz $t: $total executions in all"
  fi
done
if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]}"
  exit 1
fi
