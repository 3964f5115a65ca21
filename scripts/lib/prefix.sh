# shellcheck shell=bash
# Defines the making, copying and removing of a Wine prefix: a folder of its
# own with Wine's files, fonts and settings, whose server and desktop run
# once it is made.
#
#   wine_prefix_create [DIR] [DPI]
#       Creates a prefix in DIR (default: a new temporary folder), exports
#       WINEPREFIX, WINEARCH, WINEDEBUG=-all and WINEDLLOVERRIDES (no
#       Mono/Gecko prompts), runs wineboot -i, copies Wine's own TrueType
#       fonts into it, applies the settings of registry.sh (with DPI, the
#       LogPixels value) and starts its persistent server, services and
#       desktop (server.sh). Needs DISPLAY. The architecture is
#       _wine_prefix_arch's (emulator.sh).
#   wine_prefix_clone SRC DIR [DPI]
#       Copies the prefix SRC (made by wine_prefix_create) to DIR, applies
#       the same settings with DPI's LogPixels if given, and starts DIR's
#       server, services and desktop; much faster than a new prefix.
#       Exports nothing: pass WINEPREFIX=DIR to the programs that should
#       use it.
#   wine_prefix_destroy [DIR]
#       Stops the prefix's server and removes DIR (default $WINEPREFIX).

_wine_lib=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=scripts/lib/emulator.sh
source "$_wine_lib/emulator.sh"
# shellcheck source=scripts/lib/server.sh
source "$_wine_lib/server.sh"
# shellcheck source=scripts/lib/registry.sh
source "$_wine_lib/registry.sh"

# _wine_prefix_export DIR [ARCH]: exports what Wine needs to use the prefix
# in DIR, with no Mono or Gecko prompts. ARCH is the architecture of a
# prefix about to be made; a made one keeps its own.
_wine_prefix_export() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ -n "${2:-}" ]; then export WINEARCH="$2"; else unset WINEARCH; fi
}

# The settings, applied while the prefix's server runs; then the server and
# the desktop start again, since they read settings and fonts only when
# they start.
_wine_prefix_apply_settings() {
  _wine_settings_set "$1" || return 1
  wine_server_stop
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
  _wine_tool wineboot -i >/dev/null 2>&1 || _wine_log "wineboot reported a failure in $dir"
  # Under emulation the prefix update outlasts wineboot's own wait and goes
  # on in wineboot --init and its helpers; wait until none of them runs.
  for _ in $(seq 1 1800); do  # up to 30 minutes
    _wine_prefix_runs 'wineboot.exe|rundll32.exe setupapi|winemenubuilder' ||
      { [ -d "$dir/drive_c/windows/Fonts" ] && break; }
    sleep 1
  done
  # The persistent server writes the registry to system.reg when it ends,
  # else only now and then: end it before judging the prefix.
  wine_server_stop
  if ! [ -f "$dir/system.reg" ] || ! [ -e "$dir/drive_c/windows/system32/kernel32.dll" ]; then
    _wine_log "wineboot failed in $dir"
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
  [ -f "$src/system.reg" ] || { _wine_log "not a prefix: $src"; return 1; }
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

wine_prefix_destroy() {
  local dir="${1:-${WINEPREFIX:-}}"
  [ -n "$dir" ] && [ -d "$dir" ] || return 0
  wine_server_stop "$dir"
  rm -rf "$dir" || true
}
