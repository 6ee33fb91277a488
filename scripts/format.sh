#!/usr/bin/env bash
# format.sh [--check]: applies .clang-format (clang-format 14) to every C and
# C++ source and header of the tree, tracked or new. Left out: the id name
# lists the program reads as data (app/protocol/id_*ch.h), the fuzz corpus
# and findings, and npm's folder.
#   --check  changes nothing; lists the files whose layout differs and fails
#            when there is any.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
check=0
case ${1:-} in
  --check) check=1 ;;
  "") ;;
  *) sed -n '2,7p' "$0"; exit 2 ;;
esac
# Another version lays code out differently: insist on 14.
cf=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$cf" ] || ! "$cf" --version | grep -q 'version 14\.'; then
  echo "format: clang-format 14 is needed (Debian package clang-format)" >&2
  exit 2
fi
# git names the tree's files: without it the check would check nothing and pass.
if ! listed=$(git ls-files -co --exclude-standard -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp'); then
  echo "format: cannot list the tree's files (git ls-files failed in $root; is it a git work tree?)" >&2
  exit 2
fi
mapfile -t files < <(grep -vE '^(fuzz/corpus/|fuzz/out/|toolkit/node_modules/|build[^/]*/)|^app/protocol/id_(24|32)ch\.h$' <<<"$listed" |
  grep -v '^$' || true)
if ((${#files[@]} == 0)); then
  echo "format: git lists no C or C++ file in $root" >&2
  exit 2
fi
if ((check == 0)); then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$cf" -i --style=file
  exit 0
fi
export cf
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$(nproc)" sh -c '"$cf" --style=file "$0" | cmp -s - "$0" || echo "$0"' | sort)
if [ -n "$bad" ]; then
  echo "format: these files differ from .clang-format (run scripts/format.sh):"
  echo "$bad" | sed 's/^/  /'
  exit 1
fi
