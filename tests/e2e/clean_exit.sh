#!/bin/sh
# clean_exit.sh PROGRAM: starts the program headless in a folder of its own,
# waits until its start-up has finished, ends it with SIGTERM as a session
# manager would, and fails unless it ends with 0 and without any sanitizer
# report (LeakSanitizer included). Run inside a network namespace of its own.
set -u
prog=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
export TMPDIR="$dir" SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
"$prog" >out.txt 2>err.txt &
pid=$!
# Start-up is well on its way once the command line is parsed; the main loop
# runs a moment later.
i=0
while ! grep -q '^\[Info\] parse cmdline finished' err.txt 2>/dev/null; do
    i=$((i + 1))
    if [ $i -gt 300 ] || ! kill -0 $pid 2>/dev/null; then
        echo "the program did not come up"; cat out.txt err.txt; kill -KILL $pid 2>/dev/null; exit 1
    fi
    sleep 0.1
done
sleep 2
kill -TERM $pid
i=0
while kill -0 $pid 2>/dev/null; do
    i=$((i + 1))
    if [ $i -gt 300 ]; then
        echo "the program did not end after SIGTERM"; kill -KILL $pid; exit 1
    fi
    sleep 0.1
done
wait $pid
rc=$?
if [ $rc -ne 0 ] || grep -q 'Sanitizer' err.txt; then
    echo "exit code $rc"; cat err.txt; exit 1
fi
echo "ended with 0, no sanitizer report"
