# shellcheck shell=bash
# Defines what runs in a prefix while it is in use: its persistent
# wineserver, Wine's services and the desktop process.
#
#   wine_server_stop [DIR]
#       Ends the server of the prefix in DIR (default $WINEPREFIX) and every
#       Wine process of that prefix, and waits until they are gone. Never
#       fails (it runs in EXIT traps).

# shellcheck source=scripts/lib/emulator.sh
source "$(dirname "${BASH_SOURCE[0]}")/emulator.sh"

# The persistent server, the services and the desktop process (explorer
# /desktop) outlive the program that started them and keep its descriptors:
# started by a test, they would hold CTest's pipe open and CTest would wait
# for them until the timeout. So they are all started here, on /dev/null.
_wine_server_start() {
  wineserver -p </dev/null >/dev/null 2>&1
}

wine_server_stop() {
  local dir=${1:-${WINEPREFIX:-}}
  [ -n "$dir" ] || return 0
  WINEPREFIX=$dir wineserver -k 2>/dev/null || true
  WINEPREFIX=$dir wineserver -w 2>/dev/null || true
}

# _wine_prefix_runs PATTERN: whether a process of $WINEPREFIX (not of another
# prefix on this machine) runs whose command line matches PATTERN.
_wine_prefix_runs() {
  local p
  for p in $(pgrep -f "$1"); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}

# _wine_wait_for PATTERN WHAT: waits until a process of $WINEPREFIX whose
# command line matches PATTERN runs; up to 5 minutes, for emulation.
_wine_wait_for() {
  for _ in $(seq 1 3000); do
    _wine_prefix_runs "$1" && return 0
    sleep 0.1
  done
  _wine_log "$2 did not start in $WINEPREFIX"
  return 1
}

# The prefix's persistent server, its services and its desktop.
_wine_prefix_start() {
  _wine_server_start || return 1
  _wine_desktop_start
}

# The services and the desktop of a prefix whose server runs.
_wine_desktop_start() {
  _wine_tool wineboot </dev/null >/dev/null 2>&1
  (_wine_tool explorer.exe /desktop </dev/null >/dev/null 2>&1 &)
  _wine_wait_for 'explorer\.exe /desktop' "the desktop process"
}
