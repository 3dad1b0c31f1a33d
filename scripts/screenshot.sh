#!/usr/bin/env bash
# Takes the README's screenshot: the real program on a private X server (Xvfb with openbox), a
# height and a weight typed in and the button pressed, then the window with its frame, grabbed
# by ImageMagick's import. Run it again after the window changes, and commit the PNG.
# Usage: screenshot.sh [PATH/TO/bmi [OUTPUT.png]]
# (defaults: build/release/app/bmi, docs/screenshot.png)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bmi=$(readlink -f "${1:-$top/build/release/app/bmi}")
out=${2:-$top/docs/screenshot.png}
[ -x "$bmi" ] || { echo "$0: no program at $bmi; build it first" >&2; exit 1; }

. "$top/tests/app/x11lib.sh"
start_x
# The form's fonts are fixed; the locale only chooses the decimal point.
launch "$bmi" LANG=C.UTF-8 LC_ALL=C.UTF-8
main=$(window_named q5 "$program_pid") || { echo "$0: the window did not appear" >&2; exit 1; }
eventually is_active "$main"
press_with 1.75 70
sleep 0.5
mkdir -p "$(dirname "$out")"
# -strip: no time stamps, so an unchanged window gives an unchanged file.
import -window "$main" -frame -strip "PNG24:$out"
kill -TERM "$program_pid"
echo "$out: $(identify -format '%w x %h' "$out")"
