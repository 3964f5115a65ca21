#!/usr/bin/env bash
# Installs on Debian 12, as root, the packages of the groups named in
# scripts/lib/packages.txt; without a group, those that building, running
# and testing need. Where a group holds an i386 package (Wine's loader), it
# also makes sure that i386 programs run. Does nothing (and needs no
# network) when everything is already there.
#
#   bash scripts/install-deps.sh [GROUP...]
set -euo pipefail

list=$(cd "$(dirname "$0")" && pwd)/lib/packages.txt
[ $# -gt 0 ] || set -- base native windows wine

# group_packages GROUP: appends the group's packages to the array packages.
group_packages() {
  local line names
  if ! [[ $1 =~ ^[a-z0-9-]+$ ]] || ! line=$(grep -m1 "^$1:" "$list"); then
    echo "$0: no package group '$1' in $list" >&2
    exit 2
  fi
  read -ra names <<<"${line#*:}"
  packages+=("${names[@]}")
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

packages=()
for group in "$@"; do group_packages "$group"; done
needs_i386=false
[[ " ${packages[*]} " == *":i386 "* ]] && needs_i386=true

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

# apt_install PACKAGE...: installs those not installed yet.
apt_updated=false
apt_install() {
  local missing=() p
  for p; do installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -gt 0 ] || return 0
  $apt_updated || { apt-get update -q; apt_updated=true; }
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -eq 0 ] && { ! $needs_i386 || i386_runs_natively; }; then exit 0; fi

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages (${missing[*]}) or i386 support; run this script as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if $needs_i386; then
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
fi
apt_install "${packages[@]}"
if $needs_i386 && ! i386_runs_natively; then
  packages=()
  group_packages i386-emulator
  apt_install "${packages[@]}"
  register_i386_emulator
fi
