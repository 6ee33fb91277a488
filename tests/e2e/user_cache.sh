#!/usr/bin/env bash
# user_cache.sh PROGRAM: a user who is not root starts the program on a
# private X server through scripts/netns.sh, as run.sh does; the namespace
# maps the user to root, and the program must still find a cache folder it
# can write (the graphics driver otherwise says it cannot create one).
# Needs root to become another user; skipped (77) otherwise.
set -euo pipefail
program=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "skipped: needs root to run as another user"; exit 77; }
command -v Xvfb >/dev/null || { echo "skipped: no Xvfb"; exit 77; }
# The other user's home lies in the test's temporary folder, which that user
# may pass through for as long as the test runs.
parent=${TMPDIR:-/tmp}
mode=$(stat -c %a "$parent")
home=$(mktemp -d)
xpid="" upid=""
# end PID: ends a child of this script that still runs (a number no longer
# its child may be another process's by now).
end() {
  local stat rest
  [ -n "$1" ] && { read -r stat </proc/$1/stat; } 2>/dev/null || return 0
  rest=${stat##*) } rest=${rest#* }
  [ "${rest%% *}" = $$ ] || return 0
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
# Goes through to the end however the test ends: a failure, the X server
# already gone, CTest's TERM at its timeout.
cleanup() {
  set +e
  end "$upid"
  end "$xpid"
  rm -rf "$home"
  chmod "$mode" "$parent"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
chmod o+x "$parent"
chown 65534:65534 "$home"
# The X libraries' own leaks are not the program's.
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_CACHE_HOME HOME="$home" TMPDIR="$home"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
"${as_user[@]}" test -x "$home" ||
  { echo "skipped: another user cannot reach the temporary folder $parent"; exit 77; }
# The checkout and the build may lie where the other user cannot go: it runs
# copies (the program needs nothing of the tree at run time).
mkdir "$home/bin"
cp "$program" "$home/bin/ui"
cp "$root/scripts/netns.sh" "$home/bin/netns.sh"
chmod -R a+rX "$home/bin"
# Without the sticky socket folder Xvfb, as that user, would make one of its own.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
# Exec'd throughout, so that $! is the server itself and the clean-up ends it.
"${as_user[@]}" Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 200); do [ -s "$home/display" ] && break; kill -0 "$xpid" 2>/dev/null || break; sleep 0.05; done
[ -s "$home/display" ] || { echo "Xvfb did not start"; exit 1; }
display=:$(head -n1 "$home/display")
cd "$home"
rc=0
# Waited for apart, so that a TERM is heard at once.
"${as_user[@]}" DISPLAY="$display" timeout -s TERM 4 "$home/bin/netns.sh" "$home/bin/ui" >"$home/out" 2>"$home/err" &
upid=$!
wait "$upid" || rc=$?
upid=""
if grep -qi "cache" "$home/err"; then
  echo "the program could not write a cache folder:"
  cat "$home/err"
  exit 1
fi
# Still running when told to stop: it opened its window and ran.
[ "$rc" = 124 ] || { echo "the program ended by itself (exit $rc):"; cat "$home/err"; exit 1; }
echo "ok"
