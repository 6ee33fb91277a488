#!/usr/bin/env bash
# Installs the Montserrat font package the toolkit renders its built-in fonts
# from (version pinned in toolkit/package-lock.json); does nothing when present.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
font="$root/toolkit/node_modules/@fontsource/montserrat/files/montserrat-latin-400-normal.woff"
[ -f "$font" ] && exit 0
if ! command -v npm >/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
fi
cd "$root/toolkit"
npm ci --no-audit --no-fund --loglevel=error
