#!/usr/bin/env bash
# setup-windows.sh [--prefix]: installs what the Windows cross-build and its
# smoke test need (packages-windows.txt), then builds the libraries Debian
# has no Windows packages of (FreeType, libpng, cJSON) from Debian's source
# packages. Does nothing when all is there.
#   --prefix  only prints the folder the libraries are (or would be) in.
# The libraries are kept between runs in the user's cache,
# ${XDG_CACHE_HOME:-~/.cache}/ui-win-deps/KEY/prefix, KEY naming what they
# depend on (release, cross-compiler, this script and the toolchain file);
# UI_WIN_DEPS_DIR=DIR builds into DIR/prefix instead, as does a machine
# without a writable home (into build-win-deps/).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
print_prefix=0
[ "${1:-}" = --prefix ] && print_prefix=1
deps=${UI_WIN_DEPS_DIR:-}
export DEBIAN_FRONTEND=noninteractive
. "$here/setup-lib.sh"

mapfile -t missing < <(missing_of "$here/packages-windows.txt")
if ((${#missing[@]})); then
  echo "setup-windows: installing $(names "${missing[@]}")"
  if ! install $(names "${missing[@]}") >/dev/null; then
    echo "setup-windows: cannot install packages ($(why_not_root)); the Windows step needs:" >&2
    say_each "${missing[@]}"
    echo "setup-windows: as root: apt-get install $(names "${missing[@]}")" >&2
    exit 1
  fi
fi

libs=(freetype libpng1.6 cjson)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
if [ -z "$deps" ]; then
  . /etc/os-release
  key=$({
    echo "${VERSION_CODENAME:-$VERSION_ID}" "${libs[*]}"
    dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev
    cat "$0" "$toolchain"
  } | sha256sum | cut -c1-16)
  cache=${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}
  if mkdir -p "$cache/ui-win-deps" 2>/dev/null && [ -w "$cache/ui-win-deps" ]; then
    deps=$cache/ui-win-deps/$key
  else
    deps=$root/build-win-deps
  fi
fi
prefix=$deps/prefix
stamp=$prefix/.built
if ((print_prefix)); then
  echo "$prefix"
  exit 0
fi
mkdir -p "$deps"
# One build at a time per folder; a run that waited finds it done.
exec 9>"$deps/.lock"
flock 9
# Debian's Windows zlib, for FreeType and libpng alike (FreeType's own copy
# would clash with it at link time); named by its static library, which a
# plain -lz would not find before the DLL's import library.
zinc=/usr/x86_64-w64-mingw32/include zlib=/usr/x86_64-w64-mingw32/lib/libz.a
mkdir -p "$prefix/lib/pkgconfig"
printf 'Name: zlib\nDescription: zlib (mingw-w64)\nVersion: 1.2\nLibs: %s\nCflags:\n' "$zlib" >"$prefix/lib/pkgconfig/zlib.pc"
[ -e "$stamp" ] && exit 0

# Source packages need deb-src entries; add them beside the system's own.
src=$deps/src
mkdir -p "$src"
if ! (cd "$src" && apt-get source --download-only -qq "${libs[0]}" >/dev/null 2>&1); then
  list=/etc/apt/sources.list.d/ui-deb-src.sources add=""
  if [ ! -e "$list" ] && [ -e /etc/apt/sources.list.d/debian.sources ]; then
    echo "setup-windows: adding deb-src entries ($list)"
    add="sed 's/^Types: deb\$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >$list"
  elif [ ! -e "$list" ]; then
    add="grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/ui-deb-src.list"
  fi
  if ! as_root sh -c "${add:-true} && apt-get update -qq"; then
    echo "setup-windows: cannot add deb-src entries for the source packages ($(why_not_root));" \
      "as root: ${add:+$add && }apt-get update" >&2
    exit 1
  fi
fi

build_one() { # package, cmake options...
  local pkg=$1; shift
  echo "setup-windows: building $pkg for Windows"
  rm -rf "$src/$pkg"
  mkdir -p "$src/$pkg"
  # The release's own version first: the security suite's index may name
  # versions its archive no longer holds.
  (cd "$src/$pkg" && { apt-get source -qq "$pkg/bookworm" >/dev/null 2>&1 || apt-get source -qq "$pkg" >/dev/null 2>&1; }) ||
    { echo "setup-windows: cannot fetch the source package $pkg" >&2; exit 1; }
  local dir
  dir=$(find "$src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)
  cmake -S "$dir" -B "$src/$pkg/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DUI_WIN_DEPS="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Wno-dev -Wno-deprecated "$@" >/dev/null
  cmake --build "$src/$pkg/build" -j"${JOBS:-3}" >"$src/$pkg/build.log" 2>&1 ||
    { tail -n 40 "$src/$pkg/build.log" >&2; exit 1; }
  cmake --install "$src/$pkg/build" >/dev/null
  basename "$dir" >>"$prefix/sources.txt"
}
rm -f "$prefix/sources.txt"
build_one freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR=$zinc -DZLIB_LIBRARY=$zlib -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_one libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_INCLUDE_DIR=$zinc -DZLIB_LIBRARY=$zlib
build_one cjson -DENABLE_CJSON_TEST=OFF -DENABLE_CJSON_UTILS=OFF -DENABLE_CUSTOM_COMPILER_FLAGS=OFF
rm -rf "$src"
touch "$stamp"
