#!/usr/bin/env bash
# Saves a PNG picture of the whole display that Brenvale runs on, as a person sees it: taken
# with ImageMagick's import, which reads the composited screen, so the layered windows' shadow
# and glows are blended (xwd records the windows' unblended pixels).
# Usage: screenshot.sh [FILE]   (default: brenvale-screenshot.png)
# The display is $DISPLAY, or else the virtual display that scripts/run.sh started last.
set -euo pipefail
file=${1:-brenvale-screenshot.png}
state=${BRENVALE_STATE:-$HOME/.local/share/brenvale}
display=${DISPLAY:-}
if [ -z "$display" ] && [ -f "$state/display" ]; then display=$(cat "$state/display"); fi
if [ -z "$display" ]; then
  echo "screenshot.sh: no display: set DISPLAY or start the program with scripts/run.sh" >&2
  exit 1
fi
import -display "$display" -window root "$file"
echo "$file"
