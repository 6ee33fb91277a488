#!/usr/bin/env bash
# setup.sh [--run]: installs what the build and the tests need (packages.txt),
# with --run also what running the program needs (run-packages.txt); does
# nothing when all is there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/packages.txt")
[ "${1:-}" = --run ] && lists+=("$here/run-packages.txt")
mapfile -t pkgs < <(cat "${lists[@]}" | grep -v '^\s*#' | awk 'NF{print $1}')
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Further steps of each part of the tree (fonts from npm and the like).
for s in "$here"/setup.d/*.sh; do
  [ -e "$s" ] && bash "$s"
done
exit 0
