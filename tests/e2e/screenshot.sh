#!/usr/bin/env bash
# Screenshots of the real program for the README, made under Xvfb:
#   docs/window.png        the window as it starts
#   docs/calculation.png   after typing 4 and 5,2 and clicking the button
#
#   tests/e2e/screenshot.sh ACCURACY_EXE WINDRIVER_EXE [OUT_DIR]
#
# Uses WINEPREFIX and DISPLAY when set; otherwise makes a throw-away prefix
# and starts Xvfb for the run.
set -eu
exe=$1 driver=$2
here=$(cd "$(dirname "$0")" && pwd)
out=${3:-$here/../../docs}
mkdir -p "$out"
# shellcheck source=scripts/lib/session.sh
source "$here/../../scripts/lib/session.sh"

trap wine_session_end EXIT
if [ -n "${WINEPREFIX:-}" ]; then
  wine_session_start --prefix="$WINEPREFIX"
else
  wine_session_start
fi
# One driver process answers every question (see windriver_cli.cpp).
coproc DRV { WINEDEBUG=-all wine "$driver" serve 2>/dev/null; }
drv() { # the answer in $reply (no subshell: the driver's descriptors are not passed to one)
  printf '%s\n' "$*" >&"${DRV[1]}"
  local line
  IFS= read -r line <&"${DRV[0]}"
  line=${line%$'\r'}
  case $line in "ok "*) reply=${line#ok } ;; *) echo "windriver: $* answered '$line'" >&2; return 1 ;; esac
}

LANG=C.UTF-8 LC_ALL=C.UTF-8 WINEDEBUG=-all wine "$exe" &
app=$!
finish() {
  kill "$app" 2>/dev/null || true
  printf 'quit\n' 1>&"${DRV[1]}" 2>/dev/null || true
  wine_session_end
}
trap finish EXIT

drv wait-form
xid=$(xdotool search --sync --onlyvisible --name '^Relative Error$' | head -1)
xdotool windowfocus --sync "$xid"
# The caret blinks; a still moment is enough for a picture.
import -window "$xid" "$out/window.png"

xdotool type --delay 40 -- '4'
xdotool key Tab
xdotool type --delay 40 -- '5,2'
drv rect Button1
read -r l t w h <<<"$reply"
x=$((l + w / 2)) y=$((t + h / 2))
xdotool mousemove "$x" "$y" click 1
drv wait-text edAbs 01.2000
xdotool mousemove 0 0
import -window "$xid" "$out/calculation.png"

xdotool key alt+F4
wait "$app" || true
echo "wrote $out/window.png and $out/calculation.png"
