#!/usr/bin/env bash
# setup.sh [--run]: installs what is missing: what the build and the tests
# need (build-packages.txt, packages.txt), or with --run what building and
# running the program needs (build-packages.txt) and, where it can, what the
# program may use (run-packages.txt); then the steps of setup.d/. Packages
# are installed as root, else with sudo. When that cannot be done, it names
# each missing package with what it is for: without the build's ones it
# stops (exit 1), without optional ones it goes on. Does nothing when all is
# there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
required=("$here/build-packages.txt")
optional=()
if [ "${1:-}" = --run ]; then
  optional+=("$here/run-packages.txt")
else
  required+=("$here/packages.txt")
fi

# "package<TAB>what it is for" for each package of the lists not installed.
missing_of() {
  grep -hv '^\s*#' "$@" | while read -r p why; do
    [ -n "$p" ] || continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || printf '%s\t%s\n' "$p" "$why"
  done
}
names() { for l in "$@"; do printf '%s ' "${l%%$'\t'*}"; done; }
say_each() { for l in "$@"; do printf '  %-20s %s\n' "${l%%$'\t'*}" "${l#*$'\t'}"; done >&2; }

install() {
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || return 1
    sudo=sudo
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

mapfile -t need < <(missing_of "${required[@]}")
want=()
((${#optional[@]})) && mapfile -t want < <(missing_of "${optional[@]}")
if ((${#need[@]} + ${#want[@]})); then
  echo "setup: missing $(names "${need[@]}" "${want[@]}")" >&2
  if ! install $(names "${need[@]}" "${want[@]}"); then
    why="not root, and sudo is missing or failed"
    [ "$(id -u)" -eq 0 ] && why="apt-get failed"
    if ((${#need[@]})); then
      echo "setup: cannot install packages ($why); the build needs:" >&2
      say_each "${need[@]}"
      echo "setup: as root: apt-get install $(names "${need[@]}" "${want[@]}")" >&2
      exit 1
    fi
    echo "setup: cannot install packages ($why); going on without:" >&2
    say_each "${want[@]}"
    echo "setup: to have them, as root: apt-get install $(names "${want[@]}")" >&2
  fi
fi
# Further steps of each part of the tree (fonts from npm and the like).
for s in "$here"/setup.d/*.sh; do
  [ -e "$s" ] && bash "$s"
done
exit 0
