# shellcheck shell=bash
# Defines the X display that Wine's windows appear on: the caller's, or a
# virtual Xvfb one.
#
#   wine_display_start
#       Reuses $DISPLAY when an X server answers there, else starts Xvfb
#       (1280x1024x24) on a free display number and exports DISPLAY.
#   wine_display_stop
#       Stops the Xvfb that wine_display_start started, if any. Never fails
#       (it runs in EXIT traps).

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
  printf 'wine-prefix: could not start Xvfb\n' >&2
  return 1
}

wine_display_stop() {
  if [ -n "${WINE_XVFB_PID:-}" ]; then
    kill "$WINE_XVFB_PID" 2>/dev/null || true
    wait "$WINE_XVFB_PID" 2>/dev/null || true
    unset WINE_XVFB_PID
  fi
}
