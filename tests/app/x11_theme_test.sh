#!/usr/bin/env bash
# The real window follows the desktop's light or dark theme and every text of it stays readable:
# a screenshot of the program (Xvfb, openbox) under the default theme, GNOME's Adwaita dark (Qt's
# GTK platform theme) and a dark KDE colour scheme (Qt's own KDE theme reads kdeglobals), and in
# it the contrast of each text against what it sits on, at least 4.5 : 1, and the shade of the
# window's background and of its edit boxes, button and radio group: dark under the dark themes,
# light under the light one. The labels keep their fixed fills under every theme. The error box
# is no form of ours and follows the desktop: under the dark themes it is dark too.
# Usage: x11_theme_test.sh PATH/TO/bmi
set -uo pipefail
bmi=$(readlink -f "$1")
. "$(dirname "$0")/x11lib.sh"
start_x

# The relative luminance of an "R,G,B" colour, for the awk programs below.
luminance_awk='
  function lin(c) { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
  function lum(rgb, p) { split(rgb, p, ","); return 0.2126 * lin(p[1]) + 0.7152 * lin(p[2]) + 0.0722 * lin(p[3]) }'

# The highest contrast ratio of a pixel in the rectangle against the rectangle's fill: the colour
# given (as R,G,B), within the bounding box of its pixels, or else the commonest colour of the
# whole rectangle.
contrast_in() {  # contrast_in PNG X Y W H [R,G,B]
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- | awk -v fill="${6:-}" "$luminance_awk"'
    /^[0-9]/ {
      split($1, xy, "[,:]"); c = $2; gsub(/[()]/, "", c)
      if (split(c, parts, ",") < 3) next
      c = parts[1] "," parts[2] "," parts[3]  # no alpha
      n++; px[n] = xy[1]; py[n] = xy[2]; col[n] = c; count[c]++
    }
    END {
      given = fill
      if (fill == "") { best = 0; for (c in count) if (count[c] > best) { best = count[c]; fill = c } }
      # A fill given is a label of its own inside the margin; a control fills all the rectangle.
      x0 = 1e9; y0 = 1e9; x1 = -1; y1 = -1
      for (i = 1; i <= n; i++) if (col[i] == fill || given == "") {
        if (px[i] < x0) x0 = px[i]; if (px[i] > x1) x1 = px[i]
        if (py[i] < y0) y0 = py[i]; if (py[i] > y1) y1 = py[i]
      }
      if (x1 < 0) { print "0 (no " fill ")"; exit }
      lf = lum(fill); top = 1
      for (i = 1; i <= n; i++) {
        if (px[i] < x0 || px[i] > x1 || py[i] < y0 || py[i] > y1) continue
        l = lum(col[i]); r = l > lf ? (l + 0.05) / (lf + 0.05) : (lf + 0.05) / (l + 0.05)
        if (r > top) top = r
      }
      printf "%.2f on %s\n", top, fill
    }'
}

# The texts of the window in its client area at 96 dpi: each label within a margin around its
# stored rectangle, on its own fixed fill; the other texts inside their controls.
# A dark background has a relative luminance below 0.1 (#595959 and darker greys), a light one
# above 0.5 (#BCBCBC and lighter): white text reads on the one and black on the other.
is_shade() {  # is_shade dark|light R,G,B
  awk -v shade="$1" -v c="$2" "$luminance_awk"'
    BEGIN { l = lum(c); exit !(shade == "dark" ? l < 0.1 : l > 0.5) }'
}

regions=(
  "Label1 68 20 37 21 255,255,0"
  "Label2 68 60 35 21 166,202,240"
  "Label3 84 156 63 21 255,0,0"
  "Label4 84 212 69 21 0,255,0"
  "Label5 172 308 33 21 0,255,255"
  "Label6 156 276 59 21 255,0,255"
  "Label7 172 356 35 21 192,220,192"
  "Edit1 123 27 83 15"
  "Edit6 227 363 259 15"
  "Button1 262 214 149 45"
  "Button2 542 86 93 29"
  "RadioGroup1-caption 86 96 50 12"
  "RadioGroup1-items 86 110 170 15"
)

kde_dark="$work/kde-dark"
mkdir -p "$kde_dark"
cat >"$kde_dark/kdeglobals" <<'KDE'
[General]
ColorScheme=BreezeDark
[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=239,240,241
[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
KDE

themes=(
  "light|light|"
  "adwaita-dark|dark|XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita:dark"
  "kde-dark|dark|XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME=$kde_dark"
)

for entry in "${themes[@]}"; do
  IFS='|' read -r theme shade env_words <<<"$entry"
  read -r -a vars <<<"$env_words"
  launch "$bmi" "${vars[@]}"
  w=$(window_named q5 "$program_pid") || w=
  check "$theme: the window maps" test -n "$w"
  eventually is_active "$w"
  sleep 0.5
  shot="$work/$theme.png"
  import -window "$w" "$shot"
  for region in "${regions[@]}"; do
    read -r name x y width height fill <<<"$region"
    measured=$(contrast_in "$shot" "$x" "$y" "$width" "$height" "${fill:-}")
    echo "# $theme $name: $measured"
    check "$theme: $name reads at 4.5 : 1 at least" \
      awk -v r="${measured%% *}" 'BEGIN { exit !(r >= 4.5) }'
    # A control without a fixed fill shows the desktop's colours.
    [ -z "${fill:-}" ] && check "$theme: $name is on a $shade background" \
      is_shade "$shade" "${measured##* on }"
  done
  # The bare client area, left of Label1 and above it.
  form_fill=$(contrast_in "$shot" 0 0 60 16 | sed 's/.* on //')
  echo "# $theme window background: $form_fill"
  check "$theme: the window's background is $shade" is_shade "$shade" "$form_fill"
  # The box the first press brings up, on the desktop's own colours.
  xdotool key Return
  box=$(window_named bmi "$program_pid") || box=
  import -window "$box" "$work/$theme-box.png"
  box_fill=$(contrast_in "$work/$theme-box.png" 0 0 40 20 | sed 's/.* on //')
  echo "# $theme box background: $box_fill"
  check "$theme: the error box is $shade too" is_shade "$shade" "$box_fill"
  xdotool key Return
  [ -n "${BMI_THEME_SHOTS:-}" ] && cp "$shot" "$work/$theme-box.png" "$BMI_THEME_SHOTS/"
  kill -TERM "$program_pid"
  exit_code_of "$program_pid" >/dev/null
done
finish
