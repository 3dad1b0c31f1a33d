#!/usr/bin/env bash
# Hostile starts and hostile texts on the real program (Xvfb with openbox): starts that must fail
# with one line of the program's own on standard error and 217; a start with the standard
# descriptors closed; Qt's own options on the command line; memory limits under which Qt waits
# for threads that never started; an ibus that never answers; and error boxes whose texts are
# too long for the screen.
# Usage: x11_hostile_test.sh PATH/TO/bmi
set -uo pipefail
bmi=$(readlink -f "$1")
. "$(dirname "$0")/x11lib.sh"
start_x
mkdir -p "$work/empty-runtime" && chmod 700 "$work/empty-runtime"

# --- starts that fail --------------------------------------------------------------------------
# Each row: the exit code, the one line on standard error (a shell pattern), and the start's
# environment as env's arguments. No row may end in Qt's abort (134) or hang (124).
failed_start() {  # failed_start CODE LINE ENV...
  local code=$1 line=$2 out rc
  shift 2
  out=$(env "$@" timeout 20 "$bmi" 2>&1 >/dev/null)
  rc=$?
  echo "# $rc: $out"
  # shellcheck disable=SC2053  # the line is a pattern
  [ "$rc" = "$code" ] && [ "$(wc -l <<<"$out")" = 1 ] && [[ $out == $line ]]
}
while IFS='|' read -r code line environment <&3; do
  # shellcheck disable=SC2086  # the environment is a list of words
  check "$environment: $code" failed_start "$code" "$line" $environment
done 3<<ROWS
217|bmi: no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no screen to show the window on|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=$work/empty-runtime
217|bmi: no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no screen to show the window on|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR
217|bmi: cannot open a display: the X server ":473" does not answer|-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:473 XDG_RUNTIME_DIR=$work/empty-runtime
217|bmi: cannot open a display: the Wayland compositor "wayland-0" does not answer|-u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=$work/empty-runtime
217|bmi: cannot open a display: the Wayland compositor "wayland-0" cannot be reached, as XDG_RUNTIME_DIR is not set|-u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=wayland
217|bmi: cannot open a display: the window-system platform "linuxfb" has no screen|QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0
217|bmi: cannot open a display: there is no window-system platform "nosuchplugin" (QT_QPA_PLATFORM); the platforms here are *xcb*|QT_QPA_PLATFORM=nosuchplugin
ROWS

# --- the standard descriptors closed -------------------------------------------------------------
# Without XDG_RUNTIME_DIR Qt warns at once. With descriptor 2 closed alone, the X connection took
# its number, that warning went into the X protocol stream, and the program hung for good.
null_streams() {
  local fd
  for fd in 0 1 2; do [ "$(readlink "/proc/$program_pid/fd/$fd")" = /dev/null ] || return 1; done
}
for closed in "2>&-" "<&- >&- 2>&-"; do
  launch_script "exec env -u XDG_RUNTIME_DIR '$bmi' $closed"
  w=$(window_named q5 "$program_pid") || w=
  check "started with $closed, the window comes up" test -n "$w"
  check "with what was closed open on /dev/null" null_streams
  kill -TERM "$program_pid"
  check "and SIGTERM ends it with 0" test "$(exit_code_of "$program_pid")" = 0
  kill -KILL "$program_pid" 2>/dev/null
done

# --- Qt's own options on the command line ------------------------------------------------------
# The program has no command line: each of these would change the window if Qt saw it (a black
# style sheet, a title, a place off the screen, mirroring, another style, another WM_CLASS, no
# window on this display at all). The window is exactly the window of a start without them.
window_as_started() {  # window_as_started SCRIPT: the window's picture, outer bounds and WM_CLASS
  launch_script "$1"
  local w
  w=$(window_named q5 "$program_pid") || { kill -KILL "$program_pid"; return 1; }
  eventually is_active "$w"
  sleep 0.5
  import -window "$w" "$work/window.$program_pid.png"
  echo "$work/window.$program_pid.png $(outer_geometry "$w") $(xprop -id "$w" WM_CLASS)"
  kill -TERM "$program_pid"
  exit_code_of "$program_pid" >/dev/null
}
echo '* { background: black; color: black; }' >"$work/black.qss"
plain=$(window_as_started "exec '$bmi' >'$work/out' 2>&1")
with_options=$(window_as_started "exec '$bmi' -stylesheet '$work/black.qss' -qwindowtitle X \
  -qwindowgeometry 200x100+3000+3000 -reverse -style windows -name other -display :473 \
  -platform offscreen >'$work/out' 2>&1")
echo "# plain: $plain"
echo "# with Qt's options: $with_options"
check "with Qt's options the window still comes up" test -n "$with_options"
check "at the same bounds, with the same WM_CLASS" test "${plain#* }" = "${with_options#* }"
check "and looks the same" \
  test "$(compare -metric AE "${plain%% *}" "${with_options%% *}" null: 2>&1)" = 0

# --- memory limits -------------------------------------------------------------------------------
# Under these limits Qt fails to start a thread and waits for it for good (its D-Bus
# connection's, at start): too little address space for a thread's stack (100,000 kB), and a
# stack size larger than what is left of the address space, so that no thread can start however
# the libraries are laid out (a tight address-space limit alone lands on a different failure as
# the program's libraries grow: X's connection running out of memory, or a crash inside Qt).
# SIGTERM still ends the process. The sanitizers reserve far more address space than any such
# limit.
# Read whole before grep: under pipefail, grep -q leaving early breaks the pipe behind it and
# the test would read as false.
if grep -q asan <<<"$({ ldd "$bmi"; nm -D "$bmi"; } 2>/dev/null)"; then
  echo "# the memory limits are skipped under AddressSanitizer"
else
  for limits in "-v 100000" "-v 2000000 -s 1500000"; do
    launch_script "ulimit $limits; exec '$bmi' >'$work/out' 2>&1"
    sleep 3
    w=$(windows_titled q5 "$program_pid" | head -1)
    [ -n "$w" ] && xdotool windowactivate "$w" key Return
    sleep 1
    check "under ulimit $limits it is still running 4 s on" kill -0 "$program_pid"
    kill -TERM "$program_pid"
    check "and SIGTERM ends it with 0" test "$(exit_code_of "$program_pid")" = 0
    kill -KILL "$program_pid" 2>/dev/null  # should it have outlived the signal
  done
fi

# --- an ibus that never answers ---------------------------------------------------------------
# Under zh_TW with QT_IM_MODULE unset the program connects to ibus itself, for the edit boxes'
# input method. A daemon stopped with SIGSTOP, a socket that accepts and never speaks (named by
# IBUS_ADDRESS, or by a bus file left under ~/.config/ibus/bus/ naming a live process) must not
# hold the window up: it maps within a few seconds, a press in it gives the result, Tab runs the
# boxes' focus changes, and SIGTERM ends it with 0.
compile_locales zh_TW
mute_socket() {  # mute_socket PATH: a socket that accepts and never speaks, until the test ends
  python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(16)
held = []
while True:
    held.append(s.accept()[0])
' "$1" &
  pids+=($!)
  mute_pid=$!
  local i
  for i in $(seq 100); do [ -S "$1" ] && return 0; sleep 0.05; done
  return 1
}
stalled_start() {  # stalled_start VAR=VALUE...: the start, the press, the end, under the environment
  local started=$SECONDS w
  launch "$bmi" -u QT_IM_MODULE LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= "$@"
  w=$(window_named q5 "$program_pid") || w=
  check "$row: the window maps, after $((SECONDS - started)) s" test -n "$w"
  if [ -n "$w" ]; then
    eventually is_active "$w"
    press_with 1.75 70
    sleep 0.3
    xdotool key --delay 30 Tab Tab Tab Tab Tab Tab
    local bmi_text
    bmi_text=$(edit_text)
    echo "# $row, Edit5: $bmi_text"
    check "$row: a press gives the result" test "$bmi_text" = "22.8571428571429"
  fi
  kill -TERM "$program_pid"
  check "$row: SIGTERM ends it with 0" test "$(exit_code_of "$program_pid")" = 0
  kill -KILL "$program_pid" 2>/dev/null
}
ibus_home="$work/ibus-home"
mkdir -p "$ibus_home/.config/ibus/bus"
bus_file="$ibus_home/.config/ibus/bus/$(cat /etc/machine-id 2>/dev/null || cat /var/lib/dbus/machine-id)-unix-${DISPLAY#:}"
# row: a daemon stopped. Its own session bus, so that it starts as on a desktop.
row="a stopped ibus-daemon"
dbus-run-session -- env HOME="$ibus_home" XDG_CONFIG_HOME="$ibus_home/.config" \
  ibus-daemon --panel=disable --xim=no >"$work/ibus.log" 2>&1 &
pids+=($!)
eventually test -s "$bus_file"
ibus_pid=$(sed -n 's/^IBUS_DAEMON_PID=//p' "$bus_file")
if [ -n "$ibus_pid" ] && kill -STOP "$ibus_pid"; then
  stalled_start HOME="$ibus_home" XDG_CONFIG_HOME="$ibus_home/.config"
  kill -CONT "$ibus_pid"
  kill -TERM "$ibus_pid"
else
  check "$row: ibus-daemon writes its bus file" false
fi
row="IBUS_ADDRESS naming a socket that never speaks"
mute_socket "$work/mute.sock"
stalled_start "IBUS_ADDRESS=unix:path=$work/mute.sock"
row="a bus file left behind naming a socket that never speaks"
printf 'IBUS_ADDRESS=unix:path=%s\nIBUS_DAEMON_PID=%s\n' "$work/mute.sock" "$mute_pid" >"$bus_file"
stalled_start HOME="$ibus_home" XDG_CONFIG_HOME="$ibus_home/.config"
unset LOCPATH  # the rest starts in the machine's own locales

# --- texts too long for the screen -------------------------------------------------------------
launch "$bmi"
main=$(window_named q5 "$program_pid") || main=
eventually is_active "$main"
box_for() {  # box_for WEIGHT: pastes WEIGHT into the weight box, presses Button1, prints the box's id
  printf '%s' "$1" | xclip -selection clipboard -i >/dev/null 2>&1
  xdotool key --delay 30 Tab Tab Tab Tab Tab ctrl+a ctrl+v Tab Tab Tab Tab Return
  local i b
  # Up to about a minute: a long Chinese text is slow to lay out where many fallback fonts come
  # before the Chinese one (fonts-noto), slower still under the sanitizers.
  for i in $(seq 1200); do
    b=$(other_windows "$program_pid" "$main" | head -1)
    [ -n "$b" ] && { sleep 0.5; echo "$b"; return 0; }
    sleep 0.05
  done
  return 1
}
read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h}')
on_screen() {  # on_screen WINDOW: its outer rectangle, frame included, lies on the screen
  local x y w h
  read -r x y w h <<<"$(outer_geometry "$1")"
  echo "# the box: $w x $h at $x, $y"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_width" ] &&
    [ $((y + h)) -le "$screen_height" ]
}
# A text that wraps at its spaces, before and after the long ones: the kept box must not keep
# their size or their wrapping (an unbroken word wraps anywhere).
medium=$(printf 'ab %.0s' $(seq 60))
box=$(box_for "$medium") || box=
check "a text that wraps gives a box" test -n "$box"
medium_size=$(outer_geometry "$box" | cut -d' ' -f3-)
echo "# the box for a text that wraps: $medium_size"
import -window "$box" "$work/medium-before.png"
xdotool key Escape
no_window_named bmi "$program_pid"
ones=$(printf '1 %.0s' $(seq 16383))
chinese=$(printf '體%.0s' $(seq 4000))  # some 110 lines, twice the screen's height
word=$(printf '1%.0s' $(seq 32000))
for name in ones chinese word; do
  box=$(box_for "${!name}") || box=
  check "the box for $name comes up" test -n "$box"
  [ -n "$box" ] || continue
  check "and lies on the screen, its OK button with it" on_screen "$box"
  import -window root "$work/long-box-$name.png"
  check "its Ctrl+C copies the whole message" \
    test "$(box_text)" = "'${!name}' is not a valid floating point value."
  xdotool key Escape
  no_window_named bmi "$program_pid"
done
box=$(box_for "$medium") || box=
echo "# and after the long texts: $(outer_geometry "$box" | cut -d' ' -f3-)"
check "the text that wraps, after them, gives a box of the size it gave before" \
  test "$(outer_geometry "$box" | cut -d' ' -f3-)" = "$medium_size"
import -window "$box" "$work/medium-after.png"
check "wrapped the same way" \
  test "$(compare -metric AE "$work/medium-before.png" "$work/medium-after.png" null: 2>&1)" = 0
xdotool key Escape
[ -n "${BMI_SCREENSHOT_DIR:-}" ] && cp "$work"/long-box-*.png "$work"/medium-*.png "$BMI_SCREENSHOT_DIR/"
kill -TERM "$program_pid"
check "the program ends with 0" test "$(exit_code_of "$program_pid")" = 0

finish
