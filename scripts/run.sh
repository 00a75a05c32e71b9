#!/usr/bin/env bash
# Installs what is missing, builds Brenvale and starts it under Wine. The folder you run this
# from becomes the plug-ins folder.
# Without a display in $DISPLAY it starts a desktop of its own: a virtual display (Xvfb) with a
# window manager (openbox) and a compositing manager (xcompmgr), which blends the shadow and the
# glows of the layered windows. scripts/screenshot.sh takes a picture of it.
set -euo pipefail
here=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Brenvale -j "$(nproc 2>/dev/null || echo 2)"

state=${BRENVALE_STATE:-$HOME/.local/share/brenvale}
mkdir -p "$state"
export WINEPREFIX=${BRENVALE_WINEPREFIX:-$state/wineprefix}
export WINEDEBUG=-all
scripts/wine-prefix.sh "$WINEPREFIX"

if [ -z "${DISPLAY:-}" ]; then
  display=90
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  export DISPLAY=":$display"
  openbox >/dev/null 2>&1 &
  xcompmgr >/dev/null 2>&1 &
  sleep 0.5
  echo "$DISPLAY" > "$state/display"
  echo "No display is set: Brenvale runs on the virtual display $DISPLAY, with openbox and xcompmgr."
  echo "scripts/screenshot.sh shot.png takes a picture of it."
fi

cd "$here"
exec wine "$root/build/windows/Brenvale.exe"
