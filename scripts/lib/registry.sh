# shellcheck shell=bash
# Defines the registry settings of the prefixes made here: those every
# prefix gets, and the browser that opens a link.
#
#   wine_prefix_set_browser COMMAND
#       Sets HKCU\Software\Wine\WineBrowser "Browsers" of $WINEPREFIX: the
#       program that winebrowser.exe runs, with the address as its last
#       argument, when ShellExecuteW opens an http(s) address.
#
# The settings are written while the prefix's server runs; the server and
# the desktop read them only when they start.

# shellcheck source=scripts/lib/emulator.sh
source "$(dirname "${BASH_SOURCE[0]}")/emulator.sh"

# _wine_reg_set KEY NAME TYPE DATA: one registry value of $WINEPREFIX.
_wine_reg_set() {
  _wine_tool reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1
}

# _wine_settings_set [DPI]: the settings of every prefix made here, new or
# copied; with DPI, the LogPixels value.
_wine_settings_set() {
  local dpi=${1:-}
  # No window manager runs under Xvfb.
  _wine_reg_set 'HKCU\Software\Wine\X11 Driver' Managed REG_SZ N || return 1
  # Wine's default scheme paints tooltips white like windows; the classic
  # pale yellow lets a test tell the two apart.
  _wine_reg_set 'HKCU\Control Panel\Colors' InfoWindow REG_SZ '255 255 225' || return 1
  if [ -n "$dpi" ]; then
    _wine_reg_set 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi" || return 1
  fi
}

wine_prefix_set_browser() {
  [ -n "${WINEPREFIX:-}" ] || { _wine_log "WINEPREFIX is not set"; return 1; }
  _wine_reg_set 'HKCU\Software\Wine\WineBrowser' Browsers REG_SZ "$1"
}
