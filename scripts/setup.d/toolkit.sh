#!/usr/bin/env bash
# Installs what the build makes the toolkit's built-in fonts with: lv_font_conv,
# Montserrat and FontAwesome 5 (versions pinned in toolkit/package-lock.json);
# does nothing when all are present.
set -euo pipefail
# The build runs lv_font_conv with Node.js.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if [ -n "$sudo" ] && ! command -v sudo >/dev/null; then
    echo "setup: Node.js and npm are missing (the build makes the toolkit's fonts with them);" \
      "as root: apt-get install nodejs npm" >&2
    exit 1
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends nodejs npm
fi
# npm's notice of a newer npm asks for a global install that a user
# without root cannot make.
export NPM_CONFIG_UPDATE_NOTIFIER=false
root=$(cd "$(dirname "$0")/../.." && pwd)
nm="$root/toolkit/node_modules"
need=(
  "$nm/lv_font_conv/lv_font_conv.js"
  "$nm/@fontsource/montserrat/files/montserrat-latin-500-normal.woff"
  "$nm/@fortawesome/fontawesome-free/webfonts/fa-solid-900.woff"
  "$nm/@fortawesome/fontawesome-free/webfonts/fa-brands-400.woff"
)
missing=0
for f in "${need[@]}"; do [ -f "$f" ] || missing=1; done
# A tree installed for older pins (another Montserrat) is installed anew.
[ "$missing" = 0 ] && { (cd "$root/toolkit" && npm ls --silent >/dev/null 2>&1) || missing=1; }
[ "$missing" = 0 ] && exit 0
cd "$root/toolkit"
npm ci --no-audit --no-fund --ignore-scripts --loglevel=error
