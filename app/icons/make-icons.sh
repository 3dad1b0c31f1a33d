#!/usr/bin/env bash
# Renders bmi.svg into the PNG sizes the program embeds as MAINICON and the desktop installs.
# Run by hand after changing the SVG; the PNGs are committed. Needs ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
convert=/usr/bin/convert  # ImageMagick itself, whatever else is first on PATH
mkdir -p "$here/MAINICON"
for size in 16 22 24 32 48 64 128 256; do
  "$convert" -background none -density 384 "$here/bmi.svg" -resize "${size}x${size}" \
    -strip "PNG32:$here/MAINICON/$size.png"
done
