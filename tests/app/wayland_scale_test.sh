#!/usr/bin/env bash
# The real program under weston's headless compositor. At scale 1 it picks Wayland itself (no
# DISPLAY, no QT_QPA_PLATFORM), its window carries the desktop file's name as app_id and "q5" as
# title, and SIGTERM ends it with 0. With an output scale of 2 it draws its
# window at buffer scale 2 (its own protocol log, WAYLAND_DEBUG), in a picture of twice the
# window's 696 x 480, which the compositor shows pixel for pixel; and in weston's screenshots
# Label3 is twice its size at scale 1, its text crisp: the layout is fitted to 96 pixels per
# inch at ratio 2. So it is, too, where Qt's own QT_SCREEN_SCALE_FACTORS=2 doubles the window at scale 1.
# Usage: wayland_scale_test.sh PATH/TO/bmi PATH/TO/ID.desktop
set -uo pipefail
bmi=$(readlink -f "$1")
app_id=$(basename "$2" .desktop)
. "$(dirname "$0")/testlib.sh"

# The program's own protocol log names objects wl_surface@13 in libwayland 1.21 (Debian 12)
# and wl_surface#13 in 1.23 (Debian 13): the patterns take both.

# Starts weston at SCALE (its pixman renderer, so that screenshots have pixels) and the program
# on it with the variables, waits for the window's first picture, and takes weston's screenshot.
# The protocol log is NAME/bmi.out; the compositor and the program stay up until the end.
run_at() {  # run_at NAME SCALE [VAR=VALUE...]
  local name=$1 scale=$2 dir="$work/$1"
  shift 2
  mkdir -m 700 "$dir"
  export XDG_RUNTIME_DIR=$dir
  weston --backend=headless-backend.so --use-pixman --width=1600 --height=1100 --scale="$scale" \
    --debug --socket=w --idle-time=0 >"$dir/weston.out" 2>&1 &
  pids+=($!)
  eventually test -S "$dir/w"
  env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=w WAYLAND_DEBUG=1 LANG=C.UTF-8 "$@" "$bmi" \
    >"$dir/bmi.out" 2>&1 &
  program=$!
  pids+=("$program")
  eventually grep -qE 'wl_surface[@#][0-9]+\.commit' "$dir/bmi.out" || return 1
  # The window's surface: the one its top-level was made from.
  surface=$(sed -n 's/.*get_xdg_surface(new id xdg_surface[@#][0-9]*, \(wl_surface[@#][0-9]*\)).*/\1/p' \
    "$dir/bmi.out" | head -1)
  # A screenshot can catch a frame before the first full picture: take it until Label3's fill
  # (pure red, nowhere else in the window) has stopped changing.
  local box='' last=''
  for _ in $(seq 100); do
    rm -f "$dir"/wayland-screenshot*.png
    (cd "$dir" && WAYLAND_DISPLAY=w timeout 10 weston-screenshooter >/dev/null 2>&1)
    mv "$dir"/wayland-screenshot*.png "$dir/shot.png" 2>/dev/null || continue
    box=$(convert "$dir/shot.png" -fill black +opaque '#ff0000' -trim \
      -format '%w %h %X %Y' info:- 2>/dev/null | tr -d '+')
    [ -n "$box" ] && [ "${box%% *}" -gt 1 ] && [ "$box" = "$last" ] && break
    last=$box
    sleep 0.1
  done
  label=$box
}

surface=
label=
program=
run_at plain 1
read -r w1 h1 x1 y1 <<<"$label"
echo "# scale 1: Label3 $label"
plain_log=$work/plain/bmi.out
check "the window carries the app_id $app_id" \
  grep -qE "xdg_toplevel[@#][0-9]+\.set_app_id\(\"$app_id\"\)" "$plain_log"
check "and the title q5" grep -qE 'xdg_toplevel[@#][0-9]+\.set_title\("q5"\)' "$plain_log"
check "it is still running" kill -0 "$program"
kill -TERM "$program"
wait_for_exit 30 "$program"
rc=$exit_code
check "SIGTERM ends it with exit code 0 (got $rc)" test "$rc" = 0
run_at scaled 2
read -r w2 h2 x2 y2 <<<"$label"
echo "# scale 2: the window's surface $surface, Label3 $label"
log=$work/scaled/bmi.out

check "the program's window at scale 2 has a surface" test -n "$surface"
check "it is drawn at buffer scale 2" grep -qE " -> $surface\.set_buffer_scale\(2\)" "$log"
# The picture attached to the surface: a buffer of 1392 x 960 for the window's 696 x 480.
buffer=$(sed -n "s/.* -> $surface\.attach(\(wl_buffer[@#][0-9]*\),.*/\1/p" "$log" | tail -1)
check "its window is 696 x 480" grep -qE 'xdg_surface[@#][0-9]+\.set_window_geometry\(0, 0, 696, 480\)' "$log"
check "in a picture of 1392 x 960" grep -qE "create_buffer\(new id $buffer, [0-9]+, 1392, 960," "$log"
check "Label3 is twice its size at scale 1 ($w1 x $h1)" \
  test "$w2 $h2" = "$((2 * w1)) $((2 * h1))"

# Crisp: Label3's text at scale 2 is nearer the same text drawn at scale 1 in a font twice as
# large (the layout fitted to 192, QT_WAYLAND_FORCE_DPI) than the scale-1 picture doubled, as a
# compositor enlarges a picture of scale 1, by repeating pixels or smoothing them.
run_at large 1 QT_WAYLAND_FORCE_DPI=192
read -r _ _ x3 y3 <<<"$label"
crop() {  # crop RUN OUT W H X Y [OPERATION...]: Label3's rectangle of the run's screenshot
  convert "$work/$1/shot.png" -crop "${3}x${4}+${5}+${6}" +repage "${@:7}" "$work/$2.png"
}
crop scaled scaled "$w2" "$h2" "$x2" "$y2"
crop large large "$w2" "$h2" "$x3" "$y3"
crop plain repeated "$w1" "$h1" "$x1" "$y1" -scale 200%
crop plain smoothed "$w1" "$h1" "$x1" "$y1" -filter Triangle -resize 200%
differing() { compare -metric AE -fuzz 25% "$work/scaled.png" "$work/$1.png" null: 2>&1 | cut -d. -f1; }
from_large=$(differing large)
from_repeated=$(differing repeated)
from_smoothed=$(differing smoothed)
echo "# of $((w2 * h2)) pixels of Label3 at scale 2, $from_large differ from it drawn large," \
  "$from_repeated from it doubled, $from_smoothed from it smoothed"
check "its text is drawn at scale 2, not enlarged" \
  test $((2 * from_large)) -lt "$from_repeated" -a $((2 * from_large)) -lt "$from_smoothed"

# Qt's own screen factor on an output of scale 1: Qt draws the window twice as large and halves
# the resolution it reports, and the layout is the 96-dpi one at twice its size all the same.
run_at factor 1 QT_SCREEN_SCALE_FACTORS=2
read -r w h _ _ <<<"$label"
echo "# scale 1, QT_SCREEN_SCALE_FACTORS=2: Label3 $label"
check "QT_SCREEN_SCALE_FACTORS=2 at scale 1: the window is twice 696 x 480, to a pixel or two" \
  grep -qE 'xdg_surface[@#][0-9]+\.set_window_geometry\(0, 0, 139[0-2], 9(59|60)\)' "$work/factor/bmi.out"
check "and Label3 twice its size at scale 1" test "$w $h" = "$((2 * w1)) $((2 * h1))"

[ "$failed" -eq 0 ] || { echo "--- program:"; grep -vE '^\[' "$log" | tail -20; }
finish
