#!/usr/bin/env bash
# netns.sh [-s CONSOLE_SIM] COMMAND [ARG...]: runs COMMAND in a network
# namespace of its own, so that the console search, which broadcasts on every
# adapter, reaches nothing outside. A user namespace maps the user to root
# there, so no privilege is needed. With -s the console simulator answers
# behind a virtual adapter pair: this side is 10.86.0.1/24, the console
# 10.86.0.2/24 in a namespace of its own (COMMAND finds that address in
# UI_CONSOLE_ADDR); it stops when COMMAND ends. The simulator's output
# follows COMMAND's; a sanitizer's report in it, or an end other than the
# one asked for here, fails the command.
set -euo pipefail
if [ "${UI_NETNS_INSIDE:-}" != 1 ]; then
  # Mapped to root in there, a program would look for its caches (the
  # graphics driver's shader cache) in root's home, which it cannot write:
  # keep the user's own.
  [ -n "${XDG_CACHE_HOME:-}" ] || [ -z "${HOME:-}" ] || export XDG_CACHE_HOME=$HOME/.cache
  UI_NETNS_INSIDE=1 exec unshare --net --map-root-user "$0" "$@"
fi
sim=""
if [ "${1:-}" = -s ]; then
  sim=$2
  shift 2
fi
ip link set lo up
[ -n "$sim" ] || exec "$@"

here_addr=10.86.0.1 console_addr=10.86.0.2
tmp=$(mktemp -d)
holder="" console="" shown=0
cleanup() {
  local rc=$? sim_rc=0
  if [ -n "$console" ]; then
    # Asked to stop, it ends with 0 (or by the TERM itself, before it set
    # its handler); any other end, or one before it was asked, is a fault.
    if kill -TERM "$console" 2>/dev/null; then
      wait "$console" 2>/dev/null || sim_rc=$?
      ((sim_rc != 128 + 15)) || sim_rc=0
    else
      wait "$console" 2>/dev/null || sim_rc=$?
    fi
    tail -c +$((shown + 1)) "$tmp/console.log" >&2 # what it said after starting
    if grep -qE '(WARNING|ERROR): [A-Za-z]*Sanitizer|: runtime error: ' "$tmp/console.log"; then
      echo "netns: the console simulator reported a fault (above)" >&2
      ((rc)) || rc=1
    fi
    if ((sim_rc)); then
      echo "netns: the console simulator ended with $sim_rc" >&2
      ((rc)) || rc=1
    fi
  fi
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  rm -rf "$tmp"
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The console's namespace, held open by a sleeping process.
unshare --net sleep infinity &
holder=$!
for _ in $(seq 50); do
  [ "$(readlink /proc/$holder/ns/net)" != "$(readlink /proc/self/ns/net)" ] && break
  sleep 0.02
done
if ! ip link add ui0 type veth peer name console0; then
  echo "netns: cannot make the virtual adapter pair (the kernel needs veth)" >&2
  exit 1
fi
ip link set console0 netns "$holder"
ip addr add "$here_addr/24" dev ui0
ip link set ui0 up
nsenter --net="/proc/$holder/ns/net" sh -c \
  "ip link set lo up && ip addr add $console_addr/24 dev console0 && ip link set console0 up"
nsenter --net="/proc/$holder/ns/net" "$sim" -a "$console_addr" -l >"$tmp/console.log" 2>&1 &
console=$!
for _ in $(seq 100); do
  grep -q '^console-sim: ' "$tmp/console.log" 2>/dev/null && break
  kill -0 "$console" 2>/dev/null || break
  sleep 0.05
done
shown=$(wc -c <"$tmp/console.log")
head -c "$shown" "$tmp/console.log"
kill -0 "$console" 2>/dev/null || { echo "netns: the console simulator did not start" >&2; exit 1; }
UI_CONSOLE_ADDR=$console_addr "$@"
