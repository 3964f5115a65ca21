#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, as root.
# Does nothing (and needs no network) when everything is already there.
set -euo pipefail

packages=(
  cmake g++ make python3 libgtest-dev googletest
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386 wine64 fonts-wine xvfb xdotool xauth imagemagick
)

# Wine runs 32-bit programs with an i386 Linux loader. Where the kernel
# cannot run i386 code itself (some virtual machines), qemu's user-mode
# emulator runs it instead, registered as the interpreter of i386 binaries.
i386_runs_natively() {
  [ -e /lib/ld-linux.so.2 ] || return 0  # not installed yet: decided after the install
  /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

register_i386_emulator() {
  i386_runs_natively && return 0
  local status=/proc/sys/fs/binfmt_misc/qemu-i386
  if [ ! -e "$status" ]; then
    [ -e /proc/sys/fs/binfmt_misc/register ] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    # Debian ships no i386 entry for an x86-64 host; this is qemu's own one.
    local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    local mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:OCF" > /proc/sys/fs/binfmt_misc/register
  fi
  echo 1 > "$status"
  i386_runs_natively || { echo "cannot run i386 programs, so Wine cannot run" >&2; exit 1; }
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ] && i386_runs_natively; then exit 0; fi

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages (${missing[*]}) or i386 support; run this script as root" >&2
  exit 1
fi

# wine32 is an i386 package.
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if ! i386_runs_natively; then
  dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null | grep -q 'install ok installed' ||
    apt-get install -y -q --no-install-recommends qemu-user-static
  register_i386_emulator
fi
