#!/usr/bin/env bash
# The real program on an X server (Xvfb with openbox), driven with real X events through
# xdotool: the window and its taskbar identity, the error box, the ways to close, the session's
# signals, real X key chords on a button, the start-up show command and the size it restores to, and
# the title from the file name. Starts that fail are x11_hostile_test.sh's.
# Usage: x11_program_test.sh PATH/TO/bmi
set -uo pipefail
bmi=$(readlink -f "$1")
. "$(dirname "$0")/x11lib.sh"
start_x

# --- the window, the box, the focus afterwards, the exit code --------------------------------
check "the window maps with the title q5" start_window "$bmi"
main=$window
wm_class=$(xprop -id "$main" WM_CLASS 2>/dev/null)
check "WM_CLASS carries the application title, bmi" \
  test "$wm_class" = 'WM_CLASS(STRING) = "bmi", "bmi"'
check "the icon name is the application title" \
  grep -q '= "bmi"$' <<<"$(xprop -id "$main" _NET_WM_ICON_NAME 2>/dev/null)"
check "the window carries the 32 x 32 icon" \
  grep -q 'Icon (32 x 32)' <<<"$(xprop -id "$main" _NET_WM_ICON 2>/dev/null)"
check "the title bar says q5, not the application name" \
  test "$(xprop -id "$main" _NET_WM_NAME 2>/dev/null)" = '_NET_WM_NAME(UTF8_STRING) = "q5"'

before=$(ticks_of "$program_pid")
sleep 3
after=$(ticks_of "$program_pid")
echo "# processor time while idle for 3 s: $((after - before)) ticks"
check "the idle loop does not spin" test $((after - before)) -le 5

# --- key chords on the focused button ---------------------------------------------------------
# What each chord does is the unit table's (Form1KeysTest); here, that real X keys reach the
# button as Qt's X11 platform translates them: the keypad's Enter, and Space with the modifiers
# that are an input method's toggle (fcitx5's Ctrl+Space, ibus's Super+Space), which the window
# manager passes on. Alt+Space is openbox's window menu, so it is left out.
box_within_half_a_second() {
  local i
  for i in $(seq 10); do
    [ -n "$(windows_titled bmi "$program_pid")" ] && return 0
    sleep 0.05
  done
  return 1
}
chord_clicks() {  # chord_clicks CHORD: yes if the chord on Button1 brings up a box, which it answers
  eventually is_active "$main"
  xdotool key "$1"
  if box_within_half_a_second; then
    xdotool key Escape
    no_window_named bmi "$program_pid"
    echo yes
  else
    echo no
  fi
}
while read -r chord clicks <&3; do
  check "$chord on the focused button: a click? $clicks" test "$(chord_clicks "$chord")" = "$clicks"
done 3<<'CHORDS'
space yes
KP_Enter yes
ctrl+space no
super+space no
ctrl+shift+space no
CHORDS
check "no chord moved the focus off Button1" test "$(chord_clicks space)" = yes

# From Button1, five Tabs reach the weight box, whose text is then selected; four more Tabs
# come back round to Button1.
xdotool key --delay 30 Tab Tab Tab Tab Tab
xdotool type --delay 30 abc
xdotool key --delay 30 Tab Tab Tab Tab Return
box=$(window_named bmi "$program_pid") || box=
check "Enter on the button with abc as weight brings up a box captioned bmi" test -n "$box"
check "the box says 'abc' is not a valid floating point value." \
  test "$(box_text)" = "'abc' is not a valid floating point value."
check "the box belongs to the main window" \
  grep -qi "$(printf '0x%x' "$main")" <<<"$(xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null)"
check "the box is modal" grep -q _NET_WM_STATE_MODAL <<<"$(xprop -id "$box" _NET_WM_STATE 2>/dev/null)"
xdotool key Return
check "OK closes the box" no_window_named bmi "$program_pid"
# The focus is back on Button1: Enter runs the assessment again and gives a second box.
check "the main window is active again" eventually is_active "$main"
xdotool key Return
check "a second press gives a second box" has_window bmi "$program_pid"
xdotool key Escape
check "Esc answers the box too" no_window_named bmi "$program_pid"

# A normal result afterwards: height 1.75, weight 70 in the boxes, then read Edit5 and Edit6.
expected_verdict="您的體重屬於正常"
press_with 1.75 70
sleep 0.3
xdotool key --delay 30 Tab Tab Tab Tab Tab Tab
bmi_text=$(edit_text)
echo "# Edit5: $bmi_text"
check "after the errors the window gives the normal result" test "$bmi_text" = "22.8571428571429"
xdotool key Tab
verdict=$(edit_text)
echo "# Edit6: $verdict"
check "and its verdict" test "$verdict" = "$expected_verdict"

check "closing the window ends the process with exit code 0" end_window close

# --- every way to close, and the session's signals ------------------------------------------
close_by() {
  start_window "$bmi" && is_active "$window" || return 1
  case $1 in
    alt-f4) xdotool key alt+F4 ;;
    exit-button) xdotool key --delay 30 Tab space ;;
    sigterm) kill -TERM "$program_pid" ;;
    sighup) kill -HUP "$program_pid" ;;
    sigint) kill -INT "$program_pid" ;;
    sigterm-with-box) xdotool key Return; window_named bmi "$program_pid" >/dev/null && kill -TERM "$program_pid" ;;
  esac
  end_window -
}
check "Alt+F4 ends it with 0" close_by alt-f4
check "the exit button ends it with 0" close_by exit-button
check "SIGTERM ends it with 0, without a question" close_by sigterm
check "SIGHUP ends it with 0" close_by sighup
check "SIGINT (Ctrl+C in its terminal) ends it with 0" close_by sigint
check "SIGTERM while a box is up ends it with 0" close_by sigterm-with-box

# --- the start-up show command and the size it restores to -----------------------------------
# The stored outer bounds, frame included, whatever the state of the first show.
stored="297 135 696 480"
start_window "$bmi"
check "a normal start gives the outer bounds $stored" eventually outer_geometry_is "$window" "$stored"
echo "# normal start: $(outer_geometry "$window")"
end_window close

start_window "$bmi" BMI_SHOW_COMMAND=maximized
check "BMI_SHOW_COMMAND=maximized opens it maximised" eventually net_state_has "$window" MAXIMIZED_VERT
check "in both directions" net_state_has "$window" MAXIMIZED_HORZ
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
eventually outer_geometry_is "$window" "$stored"
echo "# restored after a maximised start: $(outer_geometry "$window")"
check "restored after a maximised start, it has the outer bounds $stored" \
  outer_geometry_is "$window" "$stored"
end_window close

launch "$bmi" BMI_SHOW_COMMAND=minimized
w=
for i in $(seq 100); do
  w=$(xdotool search --pid "$program_pid" --name '^q5$' 2>/dev/null | head -1) && [ -n "$w" ] && break
  sleep 0.05
done
check "BMI_SHOW_COMMAND=minimized starts it iconic" eventually wm_state_is "$w" Iconic
wmctrl -i -a "$w"
check "restoring shows it in the normal state" eventually wm_state_is "$w" Normal
eventually outer_geometry_is "$w" "$stored"
echo "# restored after a minimised start: $(outer_geometry "$w")"
check "at its stored outer bounds $stored" outer_geometry_is "$w" "$stored"
eventually is_active "$w"
xdotool key Return
check "with the focus on Button1" has_window bmi "$program_pid"
xdotool key Return
end_window

# --- minimising and restoring while it runs ---------------------------------------------------
start_window "$bmi"
xdotool key --delay 30 Tab Tab Tab Tab Tab   # the focus in Edit4
xdotool windowminimize "$window"
check "minimising iconifies the window" eventually wm_state_is "$window" Iconic
wmctrl -i -a "$window"
check "restoring shows it again" eventually wm_state_is "$window" Normal
eventually is_active "$window"
check "restoring brings it back with the focus where it was" test "$(edit_text)" = "Edit4"
end_window

# --- the title follows the file name, whatever the folder ------------------------------------
long="$work"
while [ ${#long} -lt 400 ]; do long="$long/a-folder-with-a-long-name"; done
mkdir -p "$long"
cp "$bmi" "$long/BMI.EXE"
start_window "$long/BMI.EXE"
xdotool key Return   # Button1 with the weight box's first text
box=$(window_named Bmi "$program_pid") || box=
check "copied as BMI.EXE deep in a long path, the box is captioned Bmi" test -n "$box"
check "and says 'Edit4' is not a valid floating point value." \
  test "$(box_text)" = "'Edit4' is not a valid floating point value."
xdotool key Return
check "its WM_CLASS class is Bmi" \
  grep -q '"BMI.EXE", "Bmi"' <<<"$(xprop -id "$window" WM_CLASS)"
end_window

# A name that begins with a full stop gives an empty title, and so a box with no caption: not
# the name Qt would put there in its place.
cp "$bmi" "$work/.BMI.EXE"
start_window "$work/.BMI.EXE"
xdotool key Return
box=
for i in $(seq 200); do box=$(other_windows "$program_pid" "$window" | head -1); [ -n "$box" ] && break; sleep 0.05; done
echo "# the box's names: $(xprop -id "$box" WM_NAME _NET_WM_NAME 2>/dev/null | tr '\n' ' ')"
check "copied as .BMI.EXE, its box comes up" test -n "$box"
# xprop shows an empty text as nothing after the "=".
check "with an empty caption" \
  grep -Eq '^_NET_WM_NAME\(UTF8_STRING\) = (""|)$' <<<"$(xprop -id "$box" _NET_WM_NAME 2>/dev/null)"
check "and an empty WM_NAME" \
  grep -Eq '^WM_NAME\([A-Z0-9_]*\) = (""|)$' <<<"$(xprop -id "$box" WM_NAME 2>/dev/null)"
check "saying 'Edit4' is not a valid floating point value." \
  test "$(box_text)" = "'Edit4' is not a valid floating point value."
xdotool key Return
end_window

# --- the libraries: GIO comes with GSettings alone, which KDE's settings do without, and
# wayland-client with Wayland alone. A press starts the services if they are not up yet, so the
# maps are read with everything the program starts in place.
launch "$bmi" XDG_CURRENT_DESKTOP=KDE
w=$(window_named q5 "$program_pid") || w=
eventually is_active "$w"
xdotool key Return
has_window bmi "$program_pid"
maps=$(cat "/proc/$program_pid/maps" 2>/dev/null)
check "an X11 start with its services up maps a Qt library" grep -q libQt6Widgets <<<"$maps"
for library in libgio-2.0 libgobject-2.0 libwayland-client; do
  check "and no $library" test "$(grep -c "$library" <<<"$maps")" = 0
done
xdotool key Return
kill -TERM "$program_pid"
exit_code_of "$program_pid" >/dev/null

finish
