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
# quits (docs/wine-here.md). A desktop started on its own is therefore gone
# within seconds, and every test program would start a new one of its own.
# So a prefix in use has a desktop holder as well: an idle cmd.exe that
# waits for a line on a FIFO no one writes to, a user of the desktop until
# the server is stopped.

# shellcheck source=scripts/lib/emulator.sh
source "$(dirname "${BASH_SOURCE[0]}")/emulator.sh"

# The persistent server, the services, the desktop process and its holder
# outlive the program that started them and keep its descriptors: started
# by a test, they would hold CTest's pipe open and CTest would wait for them
# until the timeout. So they are all started here, on /dev/null (the
# holder's input is its FIFO).
_wine_server_start() {
  wineserver -p </dev/null >/dev/null 2>&1
}

wine_server_stop() {
  local dir=${1:-${WINEPREFIX:-}}
  [ -n "$dir" ] || return 0
  WINEPREFIX=$dir wineserver -k 2>/dev/null || true
  WINEPREFIX=$dir wineserver -w 2>/dev/null || true
  rm -f "$dir/desktop-holder.fifo" 2>/dev/null || true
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

# The services, the desktop holder and the desktop of a prefix whose server
# runs. The patterns match the Windows command lines of the processes, not
# the loader's (`wine64 explorer.exe /desktop` becomes the Windows program
# start.exe, which starts C:\windows\system32\explorer.exe /desktop).
_wine_desktop_start() {
  local fifo=$WINEPREFIX/desktop-holder.fifo
  rm -f "$fifo" && mkfifo "$fifo" || return 1
  # Opened for reading and writing, the FIFO has a writer for as long as
  # the holder runs, so its read never ends.
  (_wine_tool cmd.exe /q /k rem desktop holder <>"$fifo" >/dev/null 2>&1 &)
  _wine_wait_for '^C:\\windows\\system32\\cmd\.exe /q /k rem desktop holder' "the desktop holder" || return 1
  _wine_tool wineboot </dev/null >/dev/null 2>&1
  (_wine_tool explorer.exe /desktop </dev/null >/dev/null 2>&1 &)
  _wine_wait_for '^C:\\windows\\system32\\explorer\.exe /desktop' "the desktop process"
}
