#!/usr/bin/env bash
# CTest fixture of the tests at 144 dpi:
#   prefix144.sh setup DIR     DIR becomes a copy of $WINEPREFIX with LogPixels 144
#   prefix144.sh cleanup DIR   ends DIR's wineserver and removes DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/prefix.sh
source "$here/../../scripts/lib/prefix.sh"

case "${1:-}" in
  setup)
    if [ -z "${WINEPREFIX:-}" ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "prefix144: WINEPREFIX must name a prefix made by wine_prefix_create" >&2
      exit 1
    fi
    wine_prefix_clone "$WINEPREFIX" "$2" 144
    ;;
  cleanup)
    wine_prefix_destroy "$2"
    ;;
  *)
    echo "usage: prefix144.sh setup|cleanup DIR" >&2
    exit 2
    ;;
esac
