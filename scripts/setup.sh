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

. "$here/setup-lib.sh"

mapfile -t need < <(missing_of "${required[@]}")
want=()
((${#optional[@]})) && mapfile -t want < <(missing_of "${optional[@]}")
if ((${#need[@]} + ${#want[@]})); then
  echo "setup: missing $(names "${need[@]}" "${want[@]}")" >&2
  if ! install $(names "${need[@]}" "${want[@]}"); then
    why=$(why_not_root)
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
