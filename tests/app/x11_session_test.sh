#!/usr/bin/env bash
# The end of the session with the real program, under the session managers it meets:
#   - XSMP (xsm): the program ends with 0 and is not in the saved session, so the next log-in
#     does not start it again;
#   - GNOME's session manager over D-Bus (a stand-in on a private session bus): the program
#     registers, answers QueryEndSession and EndSession with yes, and ends with 0 on EndSession
#     or Stop, also with its error box up;
#   - no session manager, no session bus: nothing changes and nothing is printed.
# Usage: x11_session_test.sh PATH/TO/bmi
set -uo pipefail
bmi=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11lib.sh"
on_private_bus "$@"
start_x
# xsm's saved sessions are the test's own.
private_home
export LANG=C.UTF-8
unset SESSION_MANAGER DESKTOP_AUTOSTART_ID

# Once the window of $program_pid is up: with BOX yes, Enter on Button1 with empty boxes brings
# up the error box.
window_up() {  # window_up BOX NAME
  window_shown
  caught_up "$program_pid"
  if [ "$1" = yes ]; then
    xdotool key Return
    check "$2: the error box is up" has_window bmi "$program_pid"
  fi
}

start_program() {  # start_program BOX NAME [VAR=VALUE...]
  local box=$1 name=$2
  shift 2
  launch "$bmi" "$@"
  window_up "$box" "$name"
}

# --- XSMP: xsm -------------------------------------------------------------------------------
# xsm starts what ~/.xsmstartup lists, and so the program is xsm's child, not this shell's: this
# one notes the program's id and exit code in files.
cat >"$work/from-xsm" <<SCRIPT
#!/bin/sh
"$bmi" >"$work/out" 2>&1 &
pid=\$!
echo \$pid >"$work/child"
wait \$pid
echo \$? >"$work/rc.\$pid"
SCRIPT
chmod +x "$work/from-xsm"
echo "$work/from-xsm" >"$HOME/.xsmstartup"

# Shutdown, With Checkpoint, under the session name Default: xsm asks every client to save
# itself, writes the session and ends it.
xsm_shutdown() {
  local main dialog width height
  main=$(xdotool search --onlyvisible --name '^xsm: Default$' | head -1)
  [ -n "$main" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$main")"
  width=$WIDTH height=$HEIGHT
  xdotool windowactivate --sync "$main"
  # Shutdown is the lower right of four buttons; its menu's first item, With Checkpoint, opens
  # right below it while the button is held.
  xdotool mousemove --window "$main" $((width * 7 / 10)) $((height * 3 / 4)) mousedown 1
  sleep 0.4
  xdotool mousemove_relative 0 $((height / 4 + 12)) sleep 0.2 mouseup 1
  for i in $(seq 100); do
    dialog=$(xdotool search --onlyvisible --name '^Shutdown$' | head -1)
    [ -n "$dialog" ] && break
    sleep 0.05
  done
  [ -n "$dialog" ] || return 1
  xdotool windowactivate --sync "$dialog"
  xdotool mousemove --window "$dialog" 170 18 click 1
  xdotool type Default
  xdotool key Return
}

for box in no yes; do
  rm -f "$HOME"/.XSM-Default "$HOME"/.XSMlock-Default
  xsm -session Default >"$work/xsm.log" 2>&1 &
  xsm_pid=$!
  pids+=("$xsm_pid")
  for i in $(seq 200); do [ -s "$work/child" ] && break; sleep 0.05; done
  program_pid=$(cat "$work/child" 2>/dev/null)
  rm -f "$work/child"
  program_pids+=("$program_pid")
  check "xsm, box $box: xsm starts the program" test -n "$program_pid"
  window_up "$box" "xsm, box $box"
  check "xsm, box $box: the session is shut down" xsm_shutdown
  check "xsm, box $box: the program ends with 0" eventually grep -qx 0 "$work/rc.$program_pid"
  check "xsm, box $box: xsm saved the session and ended" eventually test ! -d "/proc/$xsm_pid"
  check "xsm, box $box: the saved session exists" test -s "$HOME/.XSM-Default"
  check "xsm, box $box: and it does not start the program again" \
    test "$(grep -c -F "$bmi" "$HOME/.XSM-Default")" = 0
  grep -F "$bmi" "$HOME/.XSM-Default" | sed 's/^/# saved: /'
done
# The next log-in: xsm loads the saved session and starts nobody.
rm -f "$HOME/.xsmstartup"
xsm -session Default >"$work/xsm.log" 2>&1 &
xsm_pid=$!
pids+=("$xsm_pid")
xsm_up() { [ -n "$(xdotool search --onlyvisible --name '^xsm: Default$' 2>/dev/null)" ]; }
check "xsm: the next session starts" eventually xsm_up
sleep 2
check "xsm: the next session has no window of the program" \
  test -z "$(xdotool search --onlyvisible --name '^q5$' 2>/dev/null)"
kill "$xsm_pid"

# --- GNOME's session manager ---------------------------------------------------------------
standin_pid=
start_standin() {
  : >"$work/standin.log"
  /usr/bin/python3 "$here/gnome_session_standin.py" >"$work/standin.log" 2>&1 &
  standin_pid=$!
  pids+=("$standin_pid")
  eventually grep -q '^ready' "$work/standin.log"
}
said() { grep -qxF -- "$1" "$work/standin.log"; }

# how the session ends | the error box up | what the stand-in must have heard
table=(
  "end|no|query-answer True ''|end-answer True ''"
  "end|yes|query-answer True ''|end-answer True ''"
  "stop|no||"
  "stop|yes||"
)
for row in "${table[@]}"; do
  IFS='|' read -r how box first second <<<"$row"
  name="GNOME, $how, box $box"
  check "$name: the stand-in owns its name" start_standin
  start_program "$box" "$name" DESKTOP_AUTOSTART_ID=bmi-autostart-7
  check "$name: the program registers with its id and the start-up id" \
    eventually said "registered io.github.bmicalc.bmi 'bmi-autostart-7'"
  if [ "$how" = end ]; then kill -USR1 "$standin_pid"; else kill -USR2 "$standin_pid"; fi
  check "$name: the program ends with 0" end_window -
  [ -n "$first" ] && check "$name: QueryEndSession is answered yes" said "$first"
  [ -n "$second" ] && check "$name: EndSession is answered yes" said "$second"
  sed 's/^/# stand-in: /' "$work/standin.log"
  kill "$standin_pid" 2>/dev/null
  wait "$standin_pid" 2>/dev/null
done

# --- no session manager, no session bus ------------------------------------------------------
start_program no "no session manager"
check "no session manager: SIGTERM still ends with 0" end_window
check "and nothing is printed" test ! -s "$work/out"
start_program no "no session bus" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus
check "no session bus: closing ends with 0" end_window close
check "and nothing is printed" test ! -s "$work/out"
[ -s "$work/out" ] && sed 's/^/# /' "$work/out"

finish
