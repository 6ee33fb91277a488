#!/usr/bin/env bash
# tsan.sh: builds every test with ThreadSanitizer in build-tsan/ (the
# edition-dependent suites in one edition) and runs all that CTest knows
# there, so that no suite that starts a thread (the link's receive thread,
# the serial reader, the scene workers, simulated consoles, the whole
# program) is left out: nothing to keep in step by hand. A test program's
# cases run in one process (a start under ThreadSanitizer is slow); the
# tests CTest starts otherwise (network namespaces, picture checks) run as
# CTest would; one that ends with its SKIP_RETURN_CODE counts as skipped, as
# in CTest. Fails on any failed test or sanitizer's report (a race, or one
# in a process the test started, whatever the exit code), and names each: a
# report by the case it came in, a run that timed out by the case it was in;
# skipped tests are counted apart from those that passed and named with
# their reasons. A run in which no test case ran fails too (an exported
# GTEST_FILTER may leave every case out). A test program's case has its
# test's own time limit, as under CTest.
#   JOBS=N  compile jobs and programs run side by side (default: all cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${TSAN_BUILD_DIR:-$root/build-tsan}
jobs=${JOBS:-$(nproc)}
cmake -S "$root" -B "$dir" -DUI_TSAN=ON -DCMAKE_BUILD_TYPE=Debug -DUI_BENCH=OFF -DUI_TEST_ONE_EDITION=ON \
  -DUI_WERROR="${UI_WERROR:-OFF}" >/dev/null
nice cmake --build "$dir" -j"$jobs"
export TSAN_OPTIONS=${TSAN_OPTIONS:-second_deadlock_stack=1}
(cd "$dir" && ctest --show-only=json-v1) >"$dir/tsan-tests.json"
exec python3 - "$dir/tsan-tests.json" "$jobs" <<'EOF'
import json, os, re, signal, subprocess, sys, tempfile, time
from concurrent.futures import ThreadPoolExecutor, as_completed

tests = json.load(open(sys.argv[1]))["tests"]
jobs = int(sys.argv[2])

case_line = re.compile(r"^\[ *(RUN|OK|FAILED|SKIPPED) *\] (\S+)")

def program(cmd):
    # The test launcher comes first; the program is what it runs.
    return cmd[1] if os.path.basename(cmd[0]) == "ui-test-launcher" and len(cmd) > 1 else cmd[0]

# One run per distinct command: a discovered GoogleTest case differs from its
# program's others only by its filter, so dropping the filter folds them into
# one run of the whole program. Each run knows its cases' CTest names and
# time limits (test.sh's default where a test sets none).
runs = {}
for t in tests:
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    cmd, label, timeout = t["command"], t["name"], float(props.get("TIMEOUT", 600))
    cases = [a for a in cmd if a.startswith("--gtest_filter=")]
    folded = "--gtest_also_run_disabled_tests" in cmd and len(cases) == 1
    if folded:
        cmd, label = [a for a in cmd if a not in cases], os.path.basename(program(cmd))
    key = (tuple(cmd), tuple(props.get("ENVIRONMENT", [])), props.get("WORKING_DIRECTORY", "."))
    run = runs.setdefault(key, {"label": label, "timeout": 0, "count": 0, "skip": props.get("SKIP_RETURN_CODE"),
                                "names": {}, "limits": {}})
    run["timeout"] = max(run["timeout"], timeout)
    run["count"] += 1
    if folded:
        case = cases[0][len("--gtest_filter="):]
        run["names"][case], run["limits"][case] = t["name"], timeout

# A large program runs in shards side by side (about 50 cases a shard), so
# that it does not hold up the end alone.
for key in [k for k in runs if runs[k]["count"] >= 100]:
    run = runs.pop(key)
    n = min(jobs, run["count"] // 50)
    for i in range(n):
        env = key[1] + (f"GTEST_TOTAL_SHARDS={n}", f"GTEST_SHARD_INDEX={i}")
        runs[(key[0], env, key[2])] = dict(run, label=f"{run['label']} {i + 1}/{n}", count=run["count"] / n)

def start(key):
    cmd, env, cwd = key
    run = runs[key]
    t0 = time.monotonic()
    # Into a file, not a pipe: a child that keeps the output open holds up
    # nothing (the test launcher names it). A session of its own, so that a
    # run that timed out is ended whole.
    with tempfile.TemporaryFile() as out:
        p = subprocess.Popen(list(cmd), cwd=cwd, env=dict(os.environ, **dict(e.split("=", 1) for e in env)),
                             stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, start_new_session=True)
        # A folded run's case has its test's limit from its start, as under
        # CTest (the time before the first case and between two, the largest
        # of the run's); any other run has its test's limit as a whole.
        read, rest, since, case = 0, b"", t0, None
        while True:
            try:
                rc = p.wait(timeout=0.2)
                break
            except subprocess.TimeoutExpired:
                pass
            if run["limits"]:
                while chunk := os.pread(out.fileno(), 1 << 20, read):
                    read += len(chunk)
                    *lines, rest = (rest + chunk).split(b"\n")
                    for line in lines:
                        m = case_line.match(line.decode(errors="replace"))
                        if m and not m.group(2)[0].isdigit():
                            since, case = time.monotonic(), m.group(2) if m.group(1) == "RUN" else None
            if time.monotonic() - since > run["limits"].get(case, run["timeout"]):
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
                rc = "timeout"
                break
        out.seek(0)
        return key, rc, out.read(), time.monotonic() - t0

# What a run's output says of its cases: how many passed (None: no
# GoogleTest output), those that failed (a sanitizer's report counts against
# the case it came in, or the run's if in none), those skipped with their
# reasons, and the one running at the end. A report fails
# the run whatever its exit code: one from a process the test started (the
# console simulator) does not reach the test's.
report_line = re.compile(r"(WARNING|ERROR): \w*Sanitizer|: runtime error: ")
summary_line = re.compile(r"^\[  PASSED  \] (\d+) tests?\.")
def read_cases(text):
    passed, failed, skipped, running, reported, said = set(), [], {}, None, False, []
    gtest, summed = False, 0
    for line in text.splitlines():
        m = case_line.match(line)
        gtest = gtest or line.startswith("[==========] ")
        # The summary's count too: GTEST_BRIEF leaves out the passed cases' lines.
        if total := summary_line.match(line):
            summed += int(total.group(1))
        if m and not m.group(2)[0].isdigit():
            what, case = m.groups()
            gtest = True
            if what == "RUN":
                running, said = case, []
                continue
            running = None
            if what == "OK":
                passed.add(case)
            if what == "FAILED" and case not in failed:
                failed.append(case)
            if what == "SKIPPED" and case not in skipped:
                # GoogleTest's "file:line: Skipped", then the reason.
                at = next((i for i, l in enumerate(said) if l.rstrip().endswith(": Skipped")), len(said))
                skipped[case] = " ".join(l.strip() for l in said[at + 1:] if l.strip())
        elif report_line.search(line):
            reported = True
            what = (running or "") + " (" + ("race" if "ThreadSanitizer" in line else "sanitizer report") + ")"
            if running and what not in failed:
                failed.append(what)
        elif running:
            said.append(line)
    return max(len(passed), summed) if gtest else None, failed, skipped, running, reported

# The runs with the most cases first: they take longest.
order = sorted(runs, key=lambda k: -runs[k]["count"])
failed, skipped, skipped_n, passed_n = [], [], 0, 0
with ThreadPoolExecutor(max_workers=jobs) as pool:
    for done in as_completed([pool.submit(start, k) for k in order]):
        key, rc, out, secs = done.result()
        run = runs[key]
        text = out.decode(errors="replace")
        cases_passed, cases_failed, cases_skipped, running, reported = read_cases(text)
        def name(case):  # its CTest name, with what follows it
            head, _, rest = case.partition(" ")
            return run["names"].get(head, head) + (" " + rest if rest else "")
        skipped += [(name(c), why) for c, why in cases_skipped.items()]
        skipped_n += len(cases_skipped)
        if rc == 0 and not reported:
            outcome = ""
            # A test that is not a GoogleTest program's counts as one.
            passed_n += round(run["count"]) if cases_passed is None else cases_passed
        elif run["skip"] is not None and rc == int(run["skip"]) and not reported:
            # The reason is the test's last line.
            lines = text.strip().splitlines()
            outcome = "  skipped" + (f": {lines[-1]}" if lines else "")
            skipped.append((run["label"], lines[-1] if lines else ""))
            skipped_n += round(run["count"])
        else:
            names = [name(c) for c in cases_failed]
            if rc == "timeout":
                outcome = f"  FAILED (timed out after {secs:.0f} s)"
                names.append(f"{run['label']} (timed out" + (f" in {name(running)})" if running else ")"))
            else:
                outcome = f"  FAILED ({rc}" + (", a sanitizer's report" if reported else "") + ")"
                if not names:
                    names.append(name(running) + " (ended the run)" if running and rc != 0 else
                                 run["label"] + (" (sanitizer report)" if reported else ""))
            failed += names
        print(f"tsan: {secs:6.1f} s  {run['label']}{outcome}", flush=True)
        if outcome.startswith("  FAILED"):
            sys.stdout.write(text)
if skipped:
    print(f"tsan: {len(skipped)} skipped: {', '.join(n for n, _ in skipped)}")
    for n, why in skipped:
        print(f"tsan: skipped {n}" + (f": {why}" if why else ""))
if failed:
    print(f"tsan: failures or races in: {', '.join(failed)}")
    sys.exit(1)
if passed_n == 0:
    # A build that registered no test, skipped them all, or whose programs
    # ran no case, checked nothing.
    print(f"tsan: FAILED: no test ran ({len(tests)} known to CTest, {skipped_n} skipped)")
    sys.exit(1)
print(f"tsan: {passed_n} tests in {len(runs)} runs passed, {skipped_n} skipped")
EOF
