#!/usr/bin/env bash
# Smoke test with real key presses and clicks through the X server: the path
# a user's keyboard and mouse take, which the message-driven tests skip.
#
#   real_keys.sh ACCURACY_EXE WINDRIVER_EXE LOCALE
#
# Needs WINEPREFIX (a prefix made by scripts/lib/prefix.sh) and DISPLAY.
# LOCALE is the Unix locale of the calculator's process (Wine takes the
# locale from LC_ALL); with ru_RU.UTF-8 the results show a decimal comma.
set -u
exe=$1 driver=$2 locale=$3
here=$(cd "$(dirname "$0")" && pwd)
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# One driver process answers every question (see windriver_cli.cpp).
coproc DRV { WINEDEBUG=-all wine "$driver" serve 2>/dev/null; }
ask() { # ask COMMAND...: the answer in $reply; status 0 for "ok"
  printf '%s\n' "$*" >&"${DRV[1]}"
  local line
  IFS= read -r line <&"${DRV[0]}" || { reply="no driver"; return 1; }
  line=${line%$'\r'}
  case $line in
    "ok "*) reply=${line#ok }; return 0 ;;
    *) reply=${line#fail }; return 1 ;;
  esac
}
expect() { # expect WHAT COMMAND...: the command must answer "ok"
  local what=$1
  shift
  ask "$@" || fail "$what: $* answered '$reply'"
}
centre_of() { # x and y: the screen coordinates of the centre of control $1
  # (no subshell: the driver's descriptors are not passed to one)
  local l t w h
  ask rect "$1"
  read -r l t w h <<<"$reply"
  x=$((l + w / 2)) y=$((t + h / 2))
}

sep=.
case "$locale" in ru_*|de_*) sep=, ;; esac
record=$(mktemp /tmp/real-keys-browser.XXXXXX)
rm -f "$record"
expect "browser setting" set-browser "/bin/sh \"$here/record-browser.sh\" \"$record\""

LC_ALL=$locale LANG=$locale WINEDEBUG=-all wine "$exe" &
app=$!
cleanup() {
  kill "$app" 2>/dev/null
  ask clear-browser
  printf 'quit\n' >&"${DRV[1]}"
  rm -f "$record"
}
trap cleanup EXIT

ask wait-form || { fail "no calculator window"; exit 1; }
xid=$(xdotool search --sync --onlyvisible --name '^Relative Error$' | head -1)
xdotool windowfocus --sync "$xid"
expect "focus at start" wait-focus edReal
expect "edR at start" wait-text edR "00${sep}0000"
expect "edAbs at start" wait-text edAbs "00${sep}0000"

# Typical use: 4, Tab, 5,2 (the comma becomes a point), Tab, a click on
# the button.
xdotool type --delay 40 -- '4'
xdotool key Tab
expect "focus after Tab" wait-focus edGot
xdotool type --delay 40 -- '5,2'
expect "edReal" wait-text edReal "4"
expect "edGot" wait-text edGot "5.2"
xdotool key Tab
expect "focus after the second Tab" wait-focus Button1
centre_of Button1
xdotool mousemove "$x" "$y" click 1
expect "edR" wait-text edR "30${sep}0000"
expect "edAbs" wait-text edAbs "01${sep}2000"
xdotool key shift+Tab
expect "focus after Shift+Tab" wait-focus edGot
ask boxes
[ -z "$reply" ] || fail "unexpected box: $reply"

# A typed letter: one box with the check's message, closed with Enter.
# Entered with Shift+Tab, the field's whole text is selected, so the letter
# replaces it.
xdotool type --delay 40 -- 'x'
ask wait-box
[ "$reply" = "$(printf 'Accuracy\tОшибка. Допускаются только цифры и одна точка')" ] ||
  fail "box after a letter: '$reply'"
xdotool key Return
expect "Enter closes the box" wait-no-box
expect "edGot keeps the letter" wait-text edGot "x"
expect "focus after the box" wait-focus edGot

# The link: pressed and released outside opens nothing; then a click opens
# it. Each opening appends a line to the record.
centre_of Label6
xdotool mousemove "$x" "$y" mousedown 1 mousemove "$x" $((y - 60)) mouseup 1
xdotool mousemove "$x" "$y" click 1
for _ in $(seq 1 1500); do [ -s "$record" ] && break; sleep 0.2; done
for _ in $(seq 1 1500); do pgrep -f 'winebrowser\.exe' >/dev/null || break; sleep 0.2; done
ask get-text Label6
[ "$(cat "$record" 2>/dev/null)" = "$reply" ] ||
  fail "the link opened '$(cat "$record" 2>/dev/null)', its caption is '$reply'"

# Alt+F4 ends the program with exit code 0.
xdotool key alt+F4
wait "$app"
code=$?
[ "$code" = 0 ] || fail "exit code $code after Alt+F4"

[ "$status" = 0 ] && echo "real keys ($locale): all checks passed"
exit "$status"
