#!/usr/bin/env bash
# netns.sh [-s CONSOLE_SIM] COMMAND [ARG...]: runs COMMAND in a network
# namespace of its own, so that the console search, which broadcasts on every
# adapter, reaches nothing outside. A user namespace maps the user to root
# there, so no privilege is needed; that root's capabilities are dropped
# before COMMAND (and the simulator) start, so that neither may do more with
# the user's files than the user (a file made read-only stays so). With -s the console
# simulator answers behind a virtual adapter pair: this side is
# 10.86.0.1/24, the console 10.86.0.2/24 in a namespace of its own (COMMAND
# finds that address in UI_CONSOLE_ADDR); it stops when COMMAND ends. The
# simulator's output follows COMMAND's; a sanitizer's report in it, an end
# before it was asked to stop or one other than the one asked for, or no
# end within 10 s of the asking (it is killed), fails the command.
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
# What runs in here once the adapters are set up: the capabilities that
# would let it write what the user cannot (root's in a user namespace reach
# the user's own files) go, and none can come back.
unprivileged=(setpriv --inh-caps=-all --bounding-set=-all --)
[ -n "$sim" ] || exec "${unprivileged[@]}" "$@"

here_addr=10.86.0.1 console_addr=10.86.0.2
tmp=$(mktemp -d)
holder="" console="" shown=0 signalled=0
# running PID: PID is this script's child and has not ended (a zombie has;
# a number no longer its child may be another process's by now).
running() {
  local stat rest
  { read -r stat </proc/"$1"/stat; } 2>/dev/null || return 1
  rest=${stat##*) }
  [ "${rest%% *}" != Z ] || return 1
  rest=${rest#* }
  [ "${rest%% *}" = $$ ]
}
cleanup() {
  local rc=$? sim_rc=0 fault="" asked=$signalled grace=$((SECONDS + 11))
  trap '' INT TERM # a second Ctrl+C does not cut the clean-up short
  if [ -n "$console" ]; then
    # Asked to stop, it ends with 0 (or by the signal itself, before it set
    # its handler); an end before it was asked, any other end, or none
    # within the grace is a fault. A Ctrl+C, or a TERM sent to the whole
    # group, asked it together with this script.
    if running "$console"; then
      asked=1
      kill -TERM "$console" 2>/dev/null || true
      while running "$console" && ((SECONDS < grace)); do sleep 0.05; done
      if running "$console"; then
        kill -KILL "$console" 2>/dev/null || true
        fault="did not end within 10 s of being asked to stop (killed)"
      fi
    fi
    wait "$console" 2>/dev/null || sim_rc=$?
    if [ -z "$fault" ] && ((!asked)); then
      fault="ended with $sim_rc before it was asked to stop"
    elif [ -z "$fault" ] && ((sim_rc != 0 && sim_rc != 128 + 15 && (sim_rc != 128 + 2 || !signalled))); then
      fault="ended with $sim_rc"
    fi
    tail -c +$((shown + 1)) "$tmp/console.log" >&2 # what it said after starting
    if grep -qE '(WARNING|ERROR): [A-Za-z]*Sanitizer|: runtime error: ' "$tmp/console.log"; then
      echo "netns: the console simulator reported a fault (above)" >&2
      ((rc)) || rc=1
    fi
    if [ -n "$fault" ]; then
      echo "netns: the console simulator $fault" >&2
      ((rc)) || rc=1
    fi
  fi
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  rm -rf "$tmp"
  exit $rc
}
trap cleanup EXIT
trap 'signalled=1; exit 130' INT TERM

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
nsenter --net="/proc/$holder/ns/net" "${unprivileged[@]}" "$sim" -a "$console_addr" -l >"$tmp/console.log" 2>&1 &
console=$!
for _ in $(seq 100); do
  grep -q '^console-sim: ' "$tmp/console.log" 2>/dev/null && break
  kill -0 "$console" 2>/dev/null || break
  sleep 0.05
done
shown=$(wc -c <"$tmp/console.log")
head -c "$shown" "$tmp/console.log"
kill -0 "$console" 2>/dev/null || { echo "netns: the console simulator did not start" >&2; exit 1; }
UI_CONSOLE_ADDR=$console_addr "${unprivileged[@]}" "$@"
