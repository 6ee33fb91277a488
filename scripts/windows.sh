#!/usr/bin/env bash
# windows.sh: the Windows step of CI. Sets up (setup-windows.sh), cross-builds
# every edition with mingw-w64 into build-win/, runs the platform layer's
# tests under Wine, then the smoke test (windows-smoke.sh): the program under
# Wine and Xvfb in a network namespace of its own finds the console
# simulator, links to it and ends when its window is closed.
#   UI_WINDOWS_SHOT=FILE.png  also keeps a picture of the start screen
#   JOBS=N                    parallel compile jobs (default: all cores)
# The Windows libraries and a freshly made Wine prefix are kept in the user's
# cache (~/.cache/ui-win-deps, ~/.cache/ui-wine) for the next run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "windows: $*"; }
start=$SECONDS
# Wine turns file names into the program's with the locale's character set:
# "场景.scn" needs UTF-8, whatever the caller's locale.
export LC_ALL=C.UTF-8
unset LANGUAGE

# The host tools the build runs (disk image, fonts) come from the main setup.
bash "$root/scripts/setup.sh"
bash "$root/scripts/setup-windows.sh"
dir=$root/build-win
deps=$(bash "$root/scripts/setup-windows.sh" --prefix)
jobs=${JOBS:-$(nproc)}

say "cross-building every edition into $dir"
cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DUI_WIN_DEPS="$deps" \
  -DCMAKE_BUILD_TYPE=Release -DUI_ALL_EDITIONS=ON -DUI_WERROR="${UI_WERROR:-ON}" >/dev/null
nice cmake --build "$dir" -j"$jobs"

# Wine keeps its prefix in the build folder. Its first start (wineboot) is
# slow: a fresh prefix is copied from the user's cache when one was made
# there for this Wine before.
export WINEPREFIX=$dir/wine WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  wine_cache=${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/ui-wine/$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' _)
  rm -rf "$WINEPREFIX"
  if [ -e "$wine_cache/prefix/system.reg" ]; then
    say "Wine prefix from $wine_cache"
    cp -a "$wine_cache/prefix" "$WINEPREFIX"
  else
    say "preparing Wine (first start, may take a minute or two)"
    DISPLAY= timeout 600 nice wineboot -i >/dev/null 2>&1 || { say "wineboot failed"; exit 1; }
    DISPLAY= wineserver -w || true
    # Kept as it is before any test ran in it.
    if mkdir -p "$wine_cache" 2>/dev/null; then
      rm -rf "$wine_cache/prefix.new"
      cp -a "$WINEPREFIX" "$wine_cache/prefix.new" && mv -T "$wine_cache/prefix.new" "$wine_cache/prefix" ||
        rm -rf "$wine_cache/prefix.new"
    fi
  fi
fi
DISPLAY= wineserver -w || true

say "platform tests under Wine"
(cd "$dir" && DISPLAY= nice ctest --output-on-failure --timeout 600)
DISPLAY= wineserver -w || true

# The console simulator is a Linux program: from the sanitizer build when
# test.sh made one, else built on its own.
sim=${UI_CONSOLE_SIM:-}
if [ -z "$sim" ]; then
  for cand in "$root/build-test/tests/support/console-sim" "$root/build-win-sim/tests/support/console-sim"; do
    [ -x "$cand" ] && { sim=$cand; break; }
  done
fi
if [ -z "$sim" ]; then
  say "building the console simulator (Linux)"
  cmake -S "$root" -B "$root/build-win-sim" -DUI_TESTS=OFF -DUI_BENCH=OFF >/dev/null
  nice cmake --build "$root/build-win-sim" -j"$jobs" --target console-sim >/dev/null
  sim=$root/build-win-sim/tests/support/console-sim
fi

say "smoke test under Wine and Xvfb"
bash "$root/scripts/netns.sh" -s "$sim" bash "$root/scripts/windows-smoke.sh" "$dir/app/ui.exe"
say "done in $((SECONDS - start)) s"
