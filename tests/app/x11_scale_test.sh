#!/usr/bin/env bash
# The real program (Xvfb, openbox) on X11 screens that Qt scales by a device pixel ratio with its
# own scaling off, as the program runs it: a label's size and place in device pixels is the
# 96-dpi label's at the resolution the user sees, and the window's outer size Qt's at its ratio.
# The label is Label3 (its fill, pure red, is nowhere else in the window). The settings and what
# each gives are the unit tests' table, tests/ui/screens/scaled.txt, which checks every control
# there on the offscreen platform; here the real X11 platform gives the ratio and resolution.
# Usage: x11_scale_test.sh PATH/TO/bmi
set -uo pipefail
bmi=$(readlink -f "$1")
. "$(dirname "$0")/x11lib.sh"
start_x

# The bounding box of the pixels of exactly one colour in a PNG, as "W H X Y".
colour_box() {  # colour_box PNG #RRGGBB
  convert "$1" -fill black +opaque "$2" -trim -format '%w %h %X %Y' info:- 2>/dev/null | tr -d '+'
}

has_frame() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; }

# Starts the program with Xft.dpi (or - for none) in the X resources and the variables, and sets
# outer (W H) and label (W H X Y) from its window.
outer=
label=
frame_w=0
frame_h=0
measure() {  # measure XFT_DPI VAR=VALUE...
  local xft=$1
  shift
  xrdb -remove 2>/dev/null
  [ "$xft" = - ] || echo "Xft.dpi: $xft" | xrdb -merge
  outer=
  label=
  # The window is ready once the focus is in it (the layout and the scroll position are settled
  # by then) and the window manager has framed it.
  start_window "$bmi" LANG=C.UTF-8 "$@" || return 1
  eventually has_frame "$window"
  for _ in $(seq 40); do
    import -window "$window" "$work/shot.png" 2>/dev/null
    label=$(colour_box "$work/shot.png" '#ff0000')
    [ -n "$label" ] && [ "${label%% *}" -gt 1 ] && break
    sleep 0.05
  done
  outer=$(outer_geometry "$window" | awk '{print $3, $4}')
  local l r t b
  IFS=, read -r l r t b <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')"
  frame_w=$((l + r))
  frame_h=$((t + b))
  end_window
}

# The reference: no scaling and no Xft.dpi, a 96-dpi screen as the layout was made for.
measure -
read -r ref_w ref_h ref_x ref_y <<<"$label"
echo "# 96 dpi: outer $outer, Label3 $label"
check "at 96 dpi the window is 696 x 480 and Label3 at 88,160" \
  test "$outer $ref_x $ref_y" = "696 480 88 160"

# Within a device pixel of the 96-dpi label times SEEN/96 (a font drawn at its own size and one
# enlarged by Qt are hinted apart by that much); at PLACE also where the stored layout puts it.
label_is() {  # label_is SEEN PLACE(yes|no)
  local w h x y
  read -r w h x y <<<"$label"
  awk -v w="$w" -v h="$h" -v x="$x" -v y="$y" -v rw="$ref_w" -v rh="$ref_h" -v rx="$ref_x" \
    -v ry="$ref_y" -v f="$(awk -v s="$1" 'BEGIN {print s / 96}')" -v place="$2" '
    function near(a, b) { return a - b <= 1 && b - a <= 1 }
    BEGIN { exit !(near(w, rw * f) && near(h, rh * f) && (place == "no" || (near(x, rx * f) && near(y, ry * f)))) }'
}

# The window's outer size is 696 x 480 window pixels: RATIO times that, within what the frame
# takes, which openbox draws in device pixels.
outer_is() {  # outer_is RATIO
  local w h
  read -r w h <<<"$outer"
  awk -v w="$w" -v h="$h" -v s="$1" -v fw="$frame_w" -v fh="$frame_h" '
    function within(a, b, d) { return a - b <= d && b - a <= d }
    BEGIN { exit !(within(w, 696 * s, fw) && within(h, 480 * s, fh)) }'
}

# The rows of the table the unit tests read (tests/ui/screens/scaled.txt) that X11 can give. At
# a fitted resolution of 192 the focused button lies past the client area, and the window has
# scrolled it into view: only the label's size is the 96-dpi label's there, not its place.
rows=0
while IFS='|' read -r name _ xft vars _ ratio fitted seen <&3; do
  [[ -z $name || $name == '#'* || $xft == "no X11" ]] && continue
  rows=$((rows + 1))
  place=yes
  [ "$fitted" = 96 ] || place=no
  words=()
  [ "$vars" = - ] || read -r -a words <<<"$vars"
  measure "$xft" "${words[@]}"
  echo "# $name (Xft.dpi $xft, $vars): outer $outer, Label3 $label"
  check "$name: Label3 is the 96-dpi label at $seen dpi" label_is "$seen" "$place"
  check "$name: the window is 696 x 480 at ratio $ratio" outer_is "$ratio"
done 3<"$(dirname "$0")/../ui/screens/scaled.txt"
check "the table has rows for X11" test "$rows" -gt 0
finish
