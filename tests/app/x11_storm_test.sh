#!/usr/bin/env bash
# A seeded storm of real X key presses and clicks on the program's window (Xvfb, openbox), the
# boxes that come up answered by the storm's own Enter, Space and Esc or by a last Esc. Never
# Tab, arrows, Alt or a click on the exit button, so the focus cannot reach "exit" and the
# window cannot close itself. Afterwards the program still
# runs and still gives the normal result.
# Usage: x11_storm_test.sh PATH/TO/bmi [SEED] [EVENTS]
set -uo pipefail
bmi=$(readlink -f "$1")
seed=${2:-4242}
events=${3:-3000}
. "$(dirname "$0")/x11lib.sh"
start_x

start_window "$bmi" || { echo "no window"; exit 1; }
RANDOM=$seed
echo "# seed $seed, $events events"

# No arrow keys: on a push button Qt moves the focus with them, and could bring it to "exit".
keys=(0 1 5 7 9 period comma e E minus plus a x space Return KP_Enter BackSpace Delete Home End
  Escape ctrl+a ctrl+z shift+Home shift+End)
# Client-area points away from the exit button (536,80 105x41): the window's own layout.
click_at() {
  local x y
  while :; do
    x=$((RANDOM % 680 + 5))
    y=$((RANDOM % 440 + 5))
    ((x >= 526 && x <= 651 && y >= 70 && y <= 131)) || break
  done
  echo "mousemove --window $window $x $y click $((RANDOM % 5 == 0 ? 3 : 1))"
}

sent=0
boxes_seen=0
while [ "$sent" -lt "$events" ]; do
  batch=()
  for _ in $(seq 50); do
    if ((RANDOM % 4 == 0)); then
      read -r -a words <<<"$(click_at)"
      batch+=("${words[@]}")
    else
      batch+=(key --delay 2 "${keys[RANDOM % ${#keys[@]}]}")
    fi
    sent=$((sent + 1))
  done
  xdotool "${batch[@]}" 2>/dev/null
  kill -0 "$program_pid" 2>/dev/null || break
  [ -n "$(windows_titled bmi "$program_pid")" ] && boxes_seen=$((boxes_seen + 1))
done
echo "# $boxes_seen of the batches ended with a box up"
check "the storm brought up boxes" test "$boxes_seen" -gt 0
check "after $events random events the program still runs" kill -0 "$program_pid"

# A click can land on the minimise button of a box's frame, and openbox then iconifies the box
# with the window it belongs to. A user brings them back from the taskbar; so does this.
# The program may still be working through the storm's events, a box's iconify among them: the
# activation waits for it to catch up, and is made again while the window stays iconic, as a
# user clicks the taskbar entry again.
activated_back() {
  wm_state_is "$window" Normal && return 0
  xdotool windowactivate "$window" 2>/dev/null
  wm_state_is "$window" Normal
}
if wm_state_is "$window" Iconic; then
  echo "# the storm left the window iconified: a click on a box's minimise button"
  caught_up "$program_pid"
  check "activating it brings the window back" eventually activated_back
fi

# Answer whatever box is up, then the normal result from typed numbers. The program may still be
# working through the storm's last events (the more so on a loaded machine): each Esc waits for
# it to catch up.
for _ in 1 2 3 4 5; do
  caught_up "$program_pid"
  [ -z "$(windows_titled bmi "$program_pid")" ] && break
  xdotool key Escape
done
check "no box is left up" no_window_named bmi "$program_pid"
type_into() {  # type_into X Y TEXT: click into the box at X,Y, select all, type
  xdotool mousemove --window "$window" "$1" "$2" click 1 key ctrl+a type --delay 20 "$3"
}
# Under the sanitizers the program can lag behind the last events of the storm (a menu still
# opening, say), so the typed press is tried up to three times; it must give the result.
for _ in 1 2 3; do
  eventually is_active "$window"
  # A right click may have left an edit box's menu open, which would swallow the next click.
  xdotool key Escape
  caught_up "$program_pid"
  type_into 196 170 1.75   # Edit3, the height
  type_into 196 226 70     # Edit4, the weight
  xdotool mousemove --window "$window" 336 236 click 1   # Button1
  xdotool mousemove --window "$window" 256 322 click 1   # Edit5; no box is in the way
  result=$(edit_text)
  [ "$result" = "22.8571428571429" ] && break
  echo "# Edit5 after a try: $result"
  describe_windows "$program_pid"
  [ -n "$(windows_titled bmi "$program_pid")" ] && xdotool key Escape
done
echo "# Edit5: $result"
check "the button gives the normal result" test "$result" = "22.8571428571429"
check "and no box" no_window_named bmi "$program_pid"
check "SIGTERM still ends it with 0" end_window
finish
