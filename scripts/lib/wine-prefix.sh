# shellcheck shell=bash
# Wine sessions for the scripts that run the Windows build: a display, a
# prefix and its server. Source this file from bash; it defines functions
# and changes nothing by itself.
#
#   wine_session_start [--private-display] [--prefix=DIR]
#       What a script needs before it runs a Windows program: checks that
#       32-bit programs start (wine_i386_ready), readies a display
#       (wine_display_start; with --private-display a new Xvfb whatever
#       $DISPLAY is, where no one else types) and a prefix whose persistent
#       server and desktop run, and exports DISPLAY, WINEPREFIX, WINEDEBUG
#       and WINEDLLOVERRIDES. The prefix is a new throw-away one
#       (wine_prefix_create; WINE_PREFIX_ARCH applies), or with --prefix the
#       one in DIR: made there the first time, later used as it is; when its
#       server already runs (another script's session), nothing is started.
#       Set `trap wine_session_end EXIT` first.
#   wine_session_end
#       Ends what wine_session_start started: the server it started, the
#       throw-away prefix (removed; a --prefix=DIR stays) and the Xvfb.
#
# The parts, for a script that needs only some of them:
#
#   wine_i386_ready
#       Makes sure 32-bit Linux programs (Wine's loader is one) can start.
#       Where the kernel refuses them and scripts/install-deps.sh has made
#       qemu-i386 their interpreter, it also exports QEMU_RESERVED_VA (see
#       below). Returns 1 when 32-bit programs cannot be started.
#   wine_display_start
#       Reuses $DISPLAY when an X server answers there, else starts Xvfb
#       (1280x1024x24) on a free display number and exports DISPLAY.
#   wine_display_stop
#       Stops the Xvfb that wine_display_start started, if any.
#   wine_prefix_create [DIR] [DPI]
#       Creates a prefix in DIR (default: a new temporary folder), exports
#       WINEPREFIX, WINEARCH, WINEDEBUG=-all and
#       WINEDLLOVERRIDES (no Mono/Gecko prompts), starts the prefix's
#       persistent wineserver, runs wineboot -i, copies Wine's own TrueType
#       fonts into it, sets the X11 driver's Managed=N (no window manager runs
#       under Xvfb), gives tooltips their classic pale yellow (Wine's default
#       scheme paints them white like windows) and, with DPI, the LogPixels
#       value. Needs DISPLAY.
#       The prefix is 32-bit where the kernel runs 32-bit programs, and
#       64-bit where they run under qemu: Wine's own services, desktop and
#       tools are then native and only our 32-bit programs are emulated.
#       WINE_PREFIX_ARCH=win32|win64 overrides the choice.
#   wine_prefix_clone SRC DIR [DPI]
#       Copies the prefix SRC (made by wine_prefix_create) to DIR, applies
#       the same settings with DPI's LogPixels if given, and starts DIR's
#       persistent wineserver;
#       much faster than a new prefix. Exports nothing: pass
#       WINEPREFIX=DIR to the programs that should use it.
#   wine_prefix_set_browser COMMAND
#       Sets HKCU\Software\Wine\WineBrowser "Browsers" of $WINEPREFIX: the
#       program that winebrowser.exe runs, with the address as its last
#       argument, when ShellExecuteW opens an http(s) address.
#   wine_prefix_destroy [DIR]
#       Ends the prefix's wineserver and removes DIR (default $WINEPREFIX).
#
# Typical use before ctest:
#   source scripts/lib/wine-prefix.sh
#   trap wine_session_end EXIT
#   wine_session_start
#   ctest ...

_wine_prefix_log() { printf 'wine-prefix: %s\n' "$*" >&2; }

wine_i386_ready() {
  local probe=/lib/ld-linux.so.2
  [ -e "$probe" ] || { _wine_prefix_log "no 32-bit loader ($probe): install wine32:i386"; return 1; }
  if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
    "$probe" --version >/dev/null 2>&1 && return 0
    _wine_prefix_log "this kernel does not start 32-bit programs; run scripts/install-deps.sh as root"
    return 1
  fi
  # Debian's Wine has no preloader, so each process reserves the address
  # space above 2 GiB piece by piece, and under qemu that costs time that
  # grows faster than the space: about a CPU-minute with qemu's full 4 GiB.
  # Measured here: 2 GiB + 64 MiB ran every test, 2 GiB + 32 MiB crashed
  # Wine; 2 GiB + 128 MiB keeps a margin and starts a process in seconds.
  export QEMU_RESERVED_VA="${QEMU_RESERVED_VA:-0x88000000}"
  "$probe" --version >/dev/null 2>&1
}

_wine_display_answers() {
  # xdpyinfo is not always installed; xdotool answers as well.
  DISPLAY="$1" xdotool getdisplaygeometry >/dev/null 2>&1
}

wine_display_start() {
  if [ -n "${DISPLAY:-}" ] && _wine_display_answers "$DISPLAY"; then
    return 0
  fi
  local n
  for n in $(seq 90 160); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    WINE_XVFB_PID=$!
    for _ in $(seq 1 100); do
      if _wine_display_answers ":$n"; then
        export DISPLAY=":$n" WINE_XVFB_PID
        return 0
      fi
      kill -0 "$WINE_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$WINE_XVFB_PID" 2>/dev/null
    unset WINE_XVFB_PID
  done
  _wine_prefix_log "could not start Xvfb"
  return 1
}

# The stopping functions run in EXIT traps, where a failing command would
# end the trap and set the script's exit status under set -e: they never fail.
wine_display_stop() {
  if [ -n "${WINE_XVFB_PID:-}" ]; then
    kill "$WINE_XVFB_PID" 2>/dev/null || true
    wait "$WINE_XVFB_PID" 2>/dev/null || true
    unset WINE_XVFB_PID
  fi
}

# The prefix's native architecture: a 64-bit prefix has syswow64.
_wine_prefix_arch() {
  if [ -n "${WINE_PREFIX_ARCH:-}" ]; then
    echo "$WINE_PREFIX_ARCH"
  elif [ -x /usr/lib/wine/wine64 ] && grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null; then
    echo win64
  else
    echo win32
  fi
}

# Runs a Wine tool (wineboot, reg, explorer) in the prefix's own
# architecture: in a 64-bit prefix the 64-bit loader runs natively, where
# plain `wine` would start the 32-bit one under emulation.
_wine_tool() {
  if [ -d "$WINEPREFIX/drive_c/windows/syswow64" ] && [ -x /usr/lib/wine/wine64 ]; then
    /usr/lib/wine/wine64 "$@"
  else
    wine "$@"
  fi
}

# The persistent server, the services and the desktop process (explorer
# /desktop) outlive the program that started them and keep its descriptors:
# started by a test, they would hold CTest's pipe open and CTest would wait
# for them until the timeout. So they are all started here, on /dev/null.
_wine_server_start() {
  wineserver -p </dev/null >/dev/null 2>&1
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

# The prefix's persistent server, its services and its desktop.
_wine_prefix_start() {
  _wine_server_start || return 1
  _wine_desktop_start
}

# The services and the desktop of a prefix whose server runs.
_wine_desktop_start() {
  _wine_tool wineboot </dev/null >/dev/null 2>&1
  (_wine_tool explorer.exe /desktop </dev/null >/dev/null 2>&1 &)
  for _ in $(seq 1 3000); do  # up to 5 minutes under emulation
    _wine_prefix_runs 'explorer\.exe /desktop' && return 0
    sleep 0.1
  done
  _wine_prefix_log "the desktop process did not start in $WINEPREFIX"
  return 1
}

# _wine_prefix_export DIR [ARCH]: exports what Wine needs to use the prefix
# in DIR, with no Mono or Gecko prompts. ARCH is the architecture of a
# prefix about to be made; a made one keeps its own.
_wine_prefix_export() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ -n "${2:-}" ]; then export WINEARCH="$2"; else unset WINEARCH; fi
}

# _wine_reg_set KEY NAME TYPE DATA: one registry value of $WINEPREFIX.
_wine_reg_set() {
  _wine_tool reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1
}

# The settings of every prefix made here, new or copied, applied while the
# prefix's persistent server runs; then the server and the desktop start
# again, since they read settings and fonts only when they start. With DPI,
# the LogPixels value.
_wine_prefix_apply_settings() {
  local dpi=$1
  # No window manager runs under Xvfb.
  _wine_reg_set 'HKCU\Software\Wine\X11 Driver' Managed REG_SZ N || return 1
  # Wine's default scheme paints tooltips white like windows; the classic
  # pale yellow lets a test tell the two apart.
  _wine_reg_set 'HKCU\Control Panel\Colors' InfoWindow REG_SZ '255 255 225' || return 1
  if [ -n "$dpi" ]; then
    _wine_reg_set 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi" || return 1
  fi
  wineserver -k
  wineserver -w
  _wine_prefix_start
}

wine_prefix_create() {
  local dir="${1:-}" dpi="${2:-}"
  if [ -z "$dir" ]; then
    dir=$(mktemp -d /tmp/wine-prefix.XXXXXX) || return 1
  else
    mkdir -p "$dir" || return 1
  fi
  _wine_prefix_export "$dir" "$(_wine_prefix_arch)"
  # One persistent server: every later wine start reuses it instead of
  # starting and stopping its own (about 0.8 s each otherwise).
  _wine_server_start || return 1
  # Under qemu's emulation wineboot can report a failure of a step that
  # outran its wait although the prefix is whole; judge by the prefix itself.
  if [ "$WINEARCH" = win64 ]; then
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
  else
    wineboot -i >/dev/null 2>&1
  fi || _wine_prefix_log "wineboot reported a failure in $dir"
  # Under emulation the prefix update outlasts wineboot's own wait and goes
  # on in wineboot --init and its helpers; wait until none of them runs.
  for _ in $(seq 1 1800); do  # up to 30 minutes
    _wine_prefix_runs 'wineboot.exe|rundll32.exe setupapi|winemenubuilder' ||
      { [ -d "$dir/drive_c/windows/Fonts" ] && break; }
    sleep 1
  done
  # The persistent server writes the registry to system.reg when it ends,
  # else only now and then: end it before judging the prefix.
  wineserver -k
  wineserver -w
  if ! [ -f "$dir/system.reg" ] || ! [ -e "$dir/drive_c/windows/system32/kernel32.dll" ]; then
    _wine_prefix_log "wineboot failed in $dir"
    return 1
  fi
  # Wine does not load /usr/share/wine/fonts by itself: without these,
  # "Tahoma" falls back to another face and title bars lack Marlett.
  cp /usr/share/wine/fonts/*.ttf "$dir/drive_c/windows/Fonts/" || return 1
  _wine_server_start || return 1
  _wine_prefix_apply_settings "$dpi"
}

wine_prefix_clone() {
  local src="$1" dir="$2" dpi="${3:-}"
  [ -f "$src/system.reg" ] || { _wine_prefix_log "not a prefix: $src"; return 1; }
  rm -rf "$dir" && mkdir -p "$(dirname "$dir")" || return 1
  # The source's server writes its registry files back from time to time;
  # a copy taken meanwhile is still a whole prefix.
  cp -a "$src" "$dir" || return 1
  rm -f "$dir"/.update-timestamp.lock
  (
    _wine_prefix_export "$dir"
    _wine_server_start || exit 1
    _wine_prefix_apply_settings "$dpi"
  )
}

wine_prefix_set_browser() {
  [ -n "${WINEPREFIX:-}" ] || { _wine_prefix_log "WINEPREFIX is not set"; return 1; }
  _wine_reg_set 'HKCU\Software\Wine\WineBrowser' Browsers REG_SZ "$1"
}

wine_prefix_destroy() {
  local dir="${1:-${WINEPREFIX:-}}"
  [ -n "$dir" ] && [ -d "$dir" ] || return 0
  WINEPREFIX="$dir" wineserver -k 2>/dev/null || true
  WINEPREFIX="$dir" wineserver -w 2>/dev/null || true
  rm -rf "$dir" || true
}

wine_session_start() {
  local private_display=false dir="" option
  for option; do
    case $option in
      --private-display) private_display=true ;;
      --prefix=?*) dir=${option#--prefix=} ;;
      *) _wine_prefix_log "wine_session_start: unknown option $option"; return 2 ;;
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
      *) _wine_prefix_log "the server of $dir did not start"; return 1 ;;
    esac
  fi
}

wine_session_end() {
  if [ -n "${WINE_SESSION_THROWAWAY:-}" ]; then
    wine_prefix_destroy "$WINE_SESSION_THROWAWAY"
  elif [ -n "${WINE_SESSION_SERVER:-}" ]; then
    WINEPREFIX="$WINE_SESSION_SERVER" wineserver -k 2>/dev/null || true
    WINEPREFIX="$WINE_SESSION_SERVER" wineserver -w 2>/dev/null || true
  fi
  unset WINE_SESSION_THROWAWAY WINE_SESSION_SERVER
  wine_display_stop
}
