# shellcheck shell=bash
# Defines how Wine's programs start here: 32-bit Linux programs (Wine's
# 32-bit loader is one) natively, or under qemu's user-mode emulator where
# scripts/install-deps.sh registered it for them; and so which architecture
# a new prefix gets and which loader runs Wine's own tools.
#
#   wine_i386_ready
#       Makes sure 32-bit programs can start. Where qemu-i386 runs them, it
#       also exports QEMU_RESERVED_VA (see below). Returns 1 when they
#       cannot be started.
#   wine_i386_emulated
#       Whether qemu-i386 is the enabled interpreter of 32-bit programs.
#   _wine_prefix_arch
#       The architecture of a new prefix: 32-bit where the kernel runs
#       32-bit programs, 64-bit where they run under qemu (Wine's own
#       services, desktop and tools are then native and only our 32-bit
#       programs are emulated). WINE_PREFIX_ARCH=win32|win64 overrides it.
#   _wine_tool COMMAND...
#       Runs a Wine tool (wineboot, reg, cmd, explorer) in $WINEPREFIX with
#       the loader of the prefix's own architecture.

_wine_log() { printf 'wine-prefix: %s\n' "$*" >&2; }

wine_i386_emulated() {
  grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null
}

wine_i386_ready() {
  local probe=/lib/ld-linux.so.2
  [ -e "$probe" ] || { _wine_log "no 32-bit loader ($probe): install wine32:i386"; return 1; }
  if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
    "$probe" --version >/dev/null 2>&1 && return 0
    _wine_log "this kernel does not start 32-bit programs; run scripts/install-deps.sh as root"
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

_wine_prefix_arch() {
  if [ -n "${WINE_PREFIX_ARCH:-}" ]; then
    echo "$WINE_PREFIX_ARCH"
  elif [ -x /usr/lib/wine/wine64 ] && wine_i386_emulated; then
    echo win64
  else
    echo win32
  fi
}

# A 64-bit prefix is one about to be made as such (WINEARCH=win64) or one
# that has syswow64. There the 64-bit loader runs natively, where plain
# `wine` would start the 32-bit one, under emulation.
_wine_tool() {
  if [ "${WINEARCH:-}" = win64 ] || [ -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
    /usr/lib/wine/wine64 "$@"
  else
    wine "$@"
  fi
}
