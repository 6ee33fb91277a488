# Sourced by setup.sh and setup-windows.sh: what is missing of the package
# lists (one package a line, then what it is for), and installing it as
# root, else with sudo.

# "package<TAB>what it is for" for each package of the lists not installed.
missing_of() {
  grep -hv '^\s*#' "$@" | while read -r p why; do
    [ -n "$p" ] || continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || printf '%s\t%s\n' "$p" "$why"
  done
}
names() { for l in "$@"; do printf '%s ' "${l%%$'\t'*}"; done; }
say_each() { for l in "$@"; do printf '  %-20s %s\n' "${l%%$'\t'*}" "${l#*$'\t'}"; done >&2; }

# as_root COMMAND...: as root, else with sudo; false without either.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    command -v sudo >/dev/null || return 1
    sudo "$@"
  fi
}
# Why as_root failed, for the message.
why_not_root() { [ "$(id -u)" -eq 0 ] && echo "apt-get failed" || echo "not root, and sudo is missing or failed"; }

install() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}
