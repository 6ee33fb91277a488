#!/usr/bin/env bash
# windows-smoke.sh UI_EXE: run by windows.sh inside a network namespace
# beside the console simulator (netns.sh -s). Starts Xvfb and the program
# under Wine, waits for its window and the device list, checks the
# simulator is listed, connects to it, waits for its frames, closes the
# window and expects the program to end with code 0.
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
say() { echo "windows-smoke: $*"; }
: "${UI_CONSOLE_ADDR:?run inside netns.sh -s}"
work=$(mktemp -d)
xvfb="" ui=""
cleanup() {
  [ -n "$ui" ] && kill "$ui" 2>/dev/null
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, white root so that the dark frame stands out.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -wr -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { say "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
say "display $DISPLAY"

# -pr 1 traces every chunk the chosen console sends.
(cd "$work" && exec nice wine "$exe" -pr 1 >"$work/ui.log" 2>&1) &
ui=$!
say "waiting for the window (Wine starts slowly)"
# The window is titled with the model name; the editions are listed once,
# in CMakeLists.txt.
titles=$(sed -n 's/^set(UI_EDITIONS \(.*\))$/\1/p' "$here/../CMakeLists.txt" | tr ' ' '|')
[ -n "$titles" ] || { say "no edition list in CMakeLists.txt"; exit 1; }
wid=""
for _ in $(seq 300); do
  wid=$(xdotool search --name "^($titles)\$" 2>/dev/null | head -n1 || true)
  [ -n "$wid" ] && break
  kill -0 "$ui" 2>/dev/null || { say "the program ended early"; cat "$work/ui.log"; exit 1; }
  sleep 0.5
done
[ -n "$wid" ] || { say "no window after 150 s"; cat "$work/ui.log"; exit 1; }
say "window $wid is up"

say "waiting for the console search"
for _ in $(seq 120); do
  grep -q "discover ${UI_CONSOLE_ADDR%.*}.255" "$work/ui.log" && break
  sleep 0.5
done
grep -q "discover ${UI_CONSOLE_ADDR%.*}.255" "$work/ui.log" ||
  { say "no search on the namespace's adapter"; cat "$work/ui.log"; exit 1; }

# The list item of the first console and the Connect button, in the frame.
item=(640 318) connect=(536 533)
frame=""
for _ in $(seq 60); do
  sleep 1
  xwd -root -silent >"$work/screen.xwd"
  frame=$(python3 "$here/xwd_frame.py" "$work/screen.xwd" 2>/dev/null || true)
  [ -n "$frame" ] || continue
  # An item is drawn grey (0x3186) where an empty list is black.
  read -r r g b < <(python3 "$here/xwd_frame.py" "$work/screen.xwd" --pixel "${item[0]}" "${item[1]}")
  [ "$r" -ge 30 ] && [ "$g" -ge 30 ] && break
  frame=""
done
if [ -z "$frame" ]; then
  say "the device list shows no console (screen kept in ${UI_SMOKE_FAILED:-smoke-failed.xwd})"
  cp "$work/screen.xwd" "${UI_SMOKE_FAILED:-smoke-failed.xwd}" 2>/dev/null || true
  cat "$work/ui.log"
  exit 1
fi
read -r fx fy <<<"$frame"
say "the device list shows the console (frame at $fx,$fy)"
if [ -n "${UI_WINDOWS_SHOT:-}" ]; then
  python3 "$here/xwd_frame.py" "$work/screen.xwd" --png "$UI_WINDOWS_SHOT" >/dev/null
  say "start screen saved to $UI_WINDOWS_SHOT"
fi

click() { xdotool mousemove "$(($1 + fx))" "$(($2 + fy))" sleep 0.2 mousedown 1 sleep 0.15 mouseup 1; }
click "${item[@]}"
sleep 1
click "${connect[@]}"
say "connect pressed; waiting for the console's frames"
for _ in $(seq 60); do
  grep -q '^R: ' "$work/ui.log" && break
  sleep 0.5
done
grep -q '^R: ' "$work/ui.log" || { say "no frames from the console"; tail -n 40 "$work/ui.log"; exit 1; }
say "linked: $(grep -c '^R: ' "$work/ui.log") chunks received"

say "closing the window"
nice wine taskkill /im "$(basename "$exe")" >/dev/null 2>&1 || xdotool windowclose "$wid" || true
rc=""
for _ in $(seq 120); do
  if ! kill -0 "$ui" 2>/dev/null; then
    wait "$ui" && rc=0 || rc=$?
    break
  fi
  sleep 0.5
done
ui_pid=$ui
ui=""
[ -n "$rc" ] || { say "the program did not end after its window was closed"; kill "$ui_pid" 2>/dev/null; exit 1; }
[ "$rc" -eq 0 ] || { say "the program ended with code $rc"; tail -n 40 "$work/ui.log"; exit 1; }
say "the program ended with code 0"
