#!/usr/bin/env bash
# Renders bmi.svg into one PNG per size given, for the program to embed as MAINICON and the
# desktop to install. The sizes are the build's: run `cmake --build BUILD --target
# bmi_render_icons` after changing the SVG, and commit the PNGs. Needs ImageMagick.
# Usage: make-icons.sh SIZE...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 SIZE..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
convert=/usr/bin/convert  # ImageMagick itself, whatever else is first on PATH
mkdir -p "$here/MAINICON"
for size in "$@"; do
  "$convert" -background none -density 384 "$here/bmi.svg" -resize "${size}x${size}" \
    -strip "PNG32:$here/MAINICON/$size.png"
done
