# shellcheck shell=bash
# Defines what runs in a prefix while it is in use: its persistent
# wineserver, Wine's services and a desktop process that lasts until the
# server is stopped.
#
#   wine_server_stop [DIR]
#       Ends the server of the prefix in DIR (default $WINEPREFIX) and every
#       Wine process of that prefix, and waits until they are gone. Never
#       fails (it runs in EXIT traps).
#
# Wine's server closes a desktop one second after the last process that
# uses it, other than the desktop process (explorer.exe /desktop) itself,
# has ended: it posts WM_CLOSE to the desktop window and the desktop process
# quits (docs/wine-here.md). The session's desktop is the one whose loader
# process (start.exe) waits for it and so keeps it in use until the server
# is stopped.

# shellcheck source=scripts/lib/emulator.sh
source "$(dirname "${BASH_SOURCE[0]}")/emulator.sh"

# The persistent server, the services and the desktop process outlive the
# program that started them and keep its descriptors: started by a test,
# they would hold CTest's pipe open and CTest would wait for them until the
# timeout. So they are all started here, on /dev/null.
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

# The services and the desktop of a prefix whose server runs. wineboot makes
# Wine start a desktop of its own, which ends a second after wineboot; the
# session's one starts once that one has ended. `wine64 explorer.exe
# /desktop` runs as the Windows program start.exe, which starts
# C:\windows\system32\explorer.exe /desktop and waits for it, and so is a
# user of the desktop for as long as the desktop runs.
_wine_desktop_start() {
  local desktop='^C:\\windows\\system32\\explorer\.exe /desktop'
  _wine_tool wineboot </dev/null >/dev/null 2>&1
  for _ in $(seq 1 300); do  # up to 30 s
    _wine_prefix_runs "$desktop" || break
    sleep 0.1
  done
  (_wine_tool explorer.exe /desktop </dev/null >/dev/null 2>&1 &)
  _wine_wait_for "$desktop" "the desktop process"
}
