#!/usr/bin/env bash
# The real window follows the desktop's light or dark colour scheme and every text of it stays
# readable: a screenshot of the program (Xvfb, openbox) under the default theme, GNOME's dark
# GTK theme (Qt's GTK platform theme), GNOME's color-scheme alone (GSettings, dconf on a private
# session bus), the settings portal (a stand-in of org.freedesktop.portal.Settings on that bus,
# with ReadOne, with the old Read alone, and one that never answers) and KDE's colour schemes
# (kdeglobals), and in it the contrast of each text against what it sits on, at least 4.5 : 1,
# and the shade of the window's background and of its edit boxes, button and radio group: dark
# under the dark schemes, light under the light ones. The labels keep their fixed fills under
# every theme. The error box is no form of ours and follows the desktop: under the dark schemes
# it is dark too. On KDE the window's background is the scheme's window colour, not its
# buttons'. Where nothing asks for dark the window is pixel for pixel as under no desktop with
# the platform theme Qt takes there. Every window carries _GTK_THEME_VARIANT to match. Then the
# scheme is switched while the program runs, each way, through the portal, GSettings and
# kdeglobals, with a box up: the window and the box follow within a second, and so does a box
# raised afterwards.
# Usage: x11_theme_test.sh PATH/TO/bmi
set -uo pipefail
bmi=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11lib.sh"
on_private_bus "$@"
start_x
# dconf's database and kdeglobals are the test's own.
private_home
unset GTK_THEME XDG_CURRENT_DESKTOP KDE_SESSION_VERSION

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

# KDE's Breeze schemes as plasma-apply-colorscheme writes them into kdeglobals: the window's
# colour differs from the buttons'.
write_kdeglobals() {  # write_kdeglobals dark|light: replaced by a rename, as KDE saves
  local w v b s t fg inactive
  if [ "$1" = dark ]; then
    w=42,46,50 v=27,30,32 b=49,54,59 s=61,174,233 t=49,54,59 fg=252,252,252 inactive=161,169,177
  else
    w=239,240,241 v=255,255,255 b=252,252,252 s=61,174,233 t=247,247,247 fg=35,38,41 inactive=112,125,138
  fi
  printf '%s\n' "[General]" "ColorScheme=Breeze${1^}" \
    "[Colors:Window]" "BackgroundNormal=$w" "ForegroundNormal=$fg" "ForegroundInactive=$inactive" \
    "[Colors:View]" "BackgroundNormal=$v" "ForegroundNormal=$fg" "ForegroundInactive=$inactive" \
    "[Colors:Button]" "BackgroundNormal=$b" "ForegroundNormal=$fg" "ForegroundInactive=$inactive" \
    "[Colors:Selection]" "BackgroundNormal=$s" "ForegroundNormal=252,252,252" \
    "[Colors:Tooltip]" "BackgroundNormal=$t" "ForegroundNormal=$fg" >"$XDG_CONFIG_HOME/kdeglobals.new"
  mv "$XDG_CONFIG_HOME/kdeglobals.new" "$XDG_CONFIG_HOME/kdeglobals"
}
kde_window_colour() { [ "$1" = dark ] && echo 42,46,50 || echo 239,240,241; }

portal_pid=
start_portal() {  # start_portal VALUE [--read-only]: the stand-in, once it owns its name
  /usr/bin/python3 "$here/portal_settings_standin.py" "$@" >"$work/portal.out" 2>&1 &
  portal_pid=$!
  pids+=("$portal_pid")
  eventually grep -q ready "$work/portal.out"
}
stop_portal() {
  [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null && wait "$portal_pid" 2>/dev/null
  portal_pid=
  return 0
}

# Each row starts from no setting at all: no portal, GSettings' defaults, no kdeglobals.
reset_desktop() {
  stop_portal
  gsettings reset org.gnome.desktop.interface color-scheme
  gsettings reset org.gnome.desktop.interface gtk-theme
  rm -f "$XDG_CONFIG_HOME/kdeglobals"
}

gnome="XDG_CURRENT_DESKTOP=GNOME"
kde="XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5"
# name | shade | what the desktop is set to first | the program's environment
themes=(
  "light|light||"
  # No desktop, with the GTK platform theme that Qt takes under GNOME: what GNOME's default
  # light window must be pixel for pixel, since nothing of GNOME's settings asks for dark.
  "gtk-light|light||QT_QPA_PLATFORMTHEME=gtk3"
  "gnome-default|light||$gnome"
  "adwaita-dark|dark||$gnome GTK_THEME=Adwaita:dark"
  "color-scheme|dark|gsettings set org.gnome.desktop.interface color-scheme prefer-dark|$gnome"
  "gtk-theme|dark|gsettings set org.gnome.desktop.interface gtk-theme Adwaita-dark|$gnome"
  "portal|dark|start_portal 1|"
  "portal-read|dark|start_portal 1 --read-only|"
  # A portal that never answers holds up nothing: GNOME's own setting is taken meanwhile.
  "portal-silent|dark|start_portal 2 --silent; gsettings set org.gnome.desktop.interface color-scheme prefer-dark|$gnome"
  # The portal's light is the desktop's choice over a dark GTK theme.
  "portal-light|light|start_portal 2|$gnome GTK_THEME=Adwaita:dark"
  "kde-dark|dark|write_kdeglobals dark|$kde"
  "kde-light|light|write_kdeglobals light|$kde"
)

# The window's variant for the window manager is the shade.
variant_is() {  # variant_is WINDOW dark|light
  [ "$(xprop -id "$1" _GTK_THEME_VARIANT 2>/dev/null)" = "_GTK_THEME_VARIANT(UTF8_STRING) = \"$2\"" ]
}
# The commonest colour of the window's bare client area (left of Label1 and above it), or of
# the box's top left corner.
form_fill() { import -window "$1" "$work/fill.png" && contrast_in "$work/fill.png" 0 0 60 16 | sed 's/.* on //'; }
box_fill() { import -window "$1" "$work/fill.png" && contrast_in "$work/fill.png" 0 0 40 20 | sed 's/.* on //'; }
fill_is() { is_shade "$2" "$($3 "$1")"; }  # fill_is WINDOW dark|light form_fill|box_fill

for entry in "${themes[@]}"; do
  IFS='|' read -r theme shade setup env_words <<<"$entry"
  reset_desktop
  eval "$setup"
  read -r -a vars <<<"$env_words"
  check "$theme: the window maps" start_window "$bmi" "${vars[@]}"
  # The portal's answer comes after the start: the window takes it at once.
  eventually fill_is "$window" "$shade" form_fill
  shot="$work/$theme.png"
  settled_shot "$window" "$shot"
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
  form=$(contrast_in "$shot" 0 0 60 16 | sed 's/.* on //')
  echo "# $theme window background: $form"
  check "$theme: the window's background is $shade" is_shade "$shade" "$form"
  [[ $theme == kde-* ]] && check "$theme: the window's background is the scheme's window colour" \
    test "$form" = "$(kde_window_colour "$shade")"
  [ "$theme" = gnome-default ] &&
    check "$theme: the window is as under no desktop with the same platform theme, pixel for pixel" \
      test "$(compare -metric AE "$work/gtk-light.png" "$shot" null: 2>&1)" = 0
  check "$theme: the window is marked $shade for the window manager" variant_is "$window" "$shade"
  # The box the first press brings up, on the desktop's own colours.
  xdotool key Return
  box=$(window_named bmi "$program_pid") || box=
  import -window "$box" "$work/$theme-box.png"
  box_colour=$(contrast_in "$work/$theme-box.png" 0 0 40 20 | sed 's/.* on //')
  echo "# $theme box background: $box_colour"
  check "$theme: the error box is $shade too" is_shade "$shade" "$box_colour"
  [[ $theme == kde-* ]] && check "$theme: the box's background is the scheme's window colour" \
    test "$box_colour" = "$(kde_window_colour "$shade")"
  check "$theme: the box is marked $shade" variant_is "$box" "$shade"
  xdotool key Return
  [ -n "${BMI_THEME_SHOTS:-}" ] && cp "$shot" "$work/$theme-box.png" "$BMI_THEME_SHOTS/"
  end_window
done

# A switch while the program runs reaches the window and a box that is up within a second, and
# a box raised afterwards. Each source starts light and switches: to dark with the box up, back
# to light with it still up, then to dark with no box, after which a new box is dark too. The
# second is timed on each window's mark, which the program sets with the palette; the
# screenshot that shows the new colours may take a moment more on a loaded machine.
within_a_second() {  # within_a_second COMMAND...: true once the command is, polled for 1 s
  local start now
  start=$(date +%s%N)
  until "$@"; do
    now=$(date +%s%N)
    [ $(((now - start) / 1000000)) -gt 1000 ] && return 1
    sleep 0.02
  done
  now=$(date +%s%N)
  echo "# $* after $(((now - start) / 1000000)) ms"
}
follows() {  # follows WHAT WINDOW dark|light form_fill|box_fill: its mark in time, then its fill
  check "live $source: $1 is marked $3 within a second" within_a_second variant_is "$2" "$3"
  check "live $source: $1 is $3" eventually fill_is "$2" "$3" "$4"
}
# source | its first setting | the switch to dark | the switch to light | the environment
switches=(
  "portal|start_portal 2|kill -USR1 \$portal_pid|kill -USR2 \$portal_pid|"
  "gsettings|true|gsettings set org.gnome.desktop.interface color-scheme prefer-dark|gsettings set org.gnome.desktop.interface color-scheme default|$gnome"
  "kdeglobals|write_kdeglobals light|write_kdeglobals dark|write_kdeglobals light|$kde"
)
for entry in "${switches[@]}"; do
  IFS='|' read -r source setup to_dark to_light env_words <<<"$entry"
  reset_desktop
  $setup
  read -r -a vars <<<"$env_words"
  check "live $source: the window maps" start_window "$bmi" "${vars[@]}"
  check "live $source: it starts light" eventually fill_is "$window" light form_fill
  xdotool key Return
  box=$(window_named bmi "$program_pid") || box=
  check "live $source: the box is up, light" eventually fill_is "$box" light box_fill
  eval "$to_dark"
  follows "to dark, the window" "$window" dark form_fill
  follows "the box that is up" "$box" dark box_fill
  [ -n "${BMI_THEME_SHOTS:-}" ] && import -window "$window" "$BMI_THEME_SHOTS/live-$source-dark.png" &&
    import -window "$box" "$BMI_THEME_SHOTS/live-$source-box-dark.png"
  eval "$to_light"
  follows "to light, the window" "$window" light form_fill
  follows "the box that is up" "$box" light box_fill
  xdotool key Return
  no_window_named bmi "$program_pid"
  eval "$to_dark"
  follows "dark again without a box, the window" "$window" dark form_fill
  xdotool key Return
  box=$(window_named bmi "$program_pid") || box=
  check "live $source: a box raised now is marked dark" variant_is "$box" dark
  check "live $source: and is dark" eventually fill_is "$box" dark box_fill
  xdotool key Return
  check "live $source: the program ends with 0" end_window
  check "live $source: and it printed nothing" test ! -s "$work/out"
  sed 's/^/# /' "$work/out"
done
stop_portal
finish
