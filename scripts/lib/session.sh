# shellcheck shell=bash
# Defines a Wine session: what a script needs before it runs a Windows
# program (a display, a prefix, its server and a lasting desktop), and its
# end. Source this file from bash; it defines functions and changes nothing
# by itself. The parts: emulator.sh, display.sh, server.sh, registry.sh,
# prefix.sh.
#
#   wine_session_start [--private-display] [--prefix=DIR]
#       Checks that 32-bit programs start (wine_i386_ready), readies a
#       display (wine_display_start; with --private-display a new Xvfb
#       whatever $DISPLAY is, where no one else types) and a prefix whose
#       persistent server and desktop run, and exports DISPLAY, WINEPREFIX,
#       WINEDEBUG and WINEDLLOVERRIDES. The prefix is a new throw-away one
#       (wine_prefix_create; WINE_PREFIX_ARCH applies), or with --prefix the
#       one in DIR: made there the first time, later used as it is; when its
#       server already runs (another script's session), nothing is started.
#       Set `trap wine_session_end EXIT` first.
#   wine_session_end
#       Ends what wine_session_start started: the server it started, the
#       throw-away prefix (removed; a --prefix=DIR stays) and the Xvfb.
#
# Typical use before ctest:
#   source scripts/lib/session.sh
#   trap wine_session_end EXIT
#   wine_session_start
#   ctest ...

_wine_lib=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=scripts/lib/display.sh
source "$_wine_lib/display.sh"
# shellcheck source=scripts/lib/prefix.sh
source "$_wine_lib/prefix.sh"

wine_session_start() {
  local private_display=false dir="" option
  for option; do
    case $option in
      --private-display) private_display=true ;;
      --prefix=?*) dir=${option#--prefix=} ;;
      *) _wine_log "wine_session_start: unknown option $option"; return 2 ;;
    esac
  done
  wine_i386_ready || return 1
  if $private_display; then unset DISPLAY; fi
  wine_display_start || return 1
  # What wine_session_end must undo is noted before it is made, so that a
  # start that fails halfway leaves no server running.
  if [ -z "$dir" ]; then
    WINE_SESSION_THROWAWAY=$(mktemp -d /tmp/wine-prefix.XXXXXX) || return 1
    wine_prefix_create "$WINE_SESSION_THROWAWAY" || return 1
  elif [ ! -f "$dir/system.reg" ]; then
    WINE_SESSION_SERVER=$dir
    wine_prefix_create "$dir" || return 1
  else
    _wine_prefix_export "$dir"
    local status=0
    _wine_server_start || status=$?
    case $status in
      0) WINE_SESSION_SERVER=$WINEPREFIX; _wine_desktop_start || return 1 ;;
      2) ;;  # the server already runs: the prefix is in another session's use
      *) _wine_log "the server of $dir did not start"; return 1 ;;
    esac
  fi
}

wine_session_end() {
  if [ -n "${WINE_SESSION_THROWAWAY:-}" ]; then
    wine_prefix_destroy "$WINE_SESSION_THROWAWAY"
  elif [ -n "${WINE_SESSION_SERVER:-}" ]; then
    wine_server_stop "$WINE_SESSION_SERVER"
  fi
  unset WINE_SESSION_THROWAWAY WINE_SESSION_SERVER
  wine_display_stop
}
