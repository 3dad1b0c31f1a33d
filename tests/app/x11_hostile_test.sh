#!/usr/bin/env bash
# Hostile starts and hostile texts on the real program (Xvfb with openbox): starts that must fail
# with one line of the program's own on standard error and 217; a start with the standard
# descriptors closed; Qt's own options on the command line; memory limits; SIGTERM while Qt's
# start waits for a stopped ibus; an ibus that never answers; and error boxes whose texts are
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
  check "started with $closed, the window comes up" \
    start_window_script "exec env -u XDG_RUNTIME_DIR '$bmi' $closed"
  check "with what was closed open on /dev/null" null_streams
  check "and SIGTERM ends it with 0" end_window
done

# --- Qt's own options on the command line ------------------------------------------------------
# The program has no command line: each of these would change the window if Qt saw it (a black
# style sheet, a title, a place off the screen, mirroring, another style, another WM_CLASS, no
# window on this display at all). The window is exactly the window of a start without them.
window_as_started() {  # window_as_started SCRIPT: the window's picture, outer bounds and WM_CLASS
  start_window_script "$1" || { kill -KILL "$program_pid"; return 1; }
  settled_shot "$window" "$work/window.$program_pid.png"
  echo "$work/window.$program_pid.png $(outer_geometry "$window") $(xprop -id "$window" WM_CLASS)"
  end_window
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
# What a limit leaves for the program depends on the machine: the libraries' size, and glibc's
# malloc arenas (one a thread, up to eight a core) and threads' stacks. So the limits are taken
# from the lowest limit under which the program's own code runs at all (below it the loader
# refuses it: exit 127 and the loader's message), found with no display, where the program ends
# at once. Under a limit the program either shows its window, and SIGTERM ends it with 0, or ends
# with its one line, which names memory and the limit, and 217. Each row: the limits, and the
# outcome: "window", or the exit code and the line. The sanitizers reserve far more address
# space than any such limit.
limited_start() {  # limited_start CODE LINE LIMITS
  local out rc
  out=$(timeout 20 bash -c "ulimit $3; exec '$bmi'" 2>&1 >/dev/null)
  rc=$?
  echo "# $rc: $out"
  # shellcheck disable=SC2053  # the line is a pattern
  [ "$rc" = "$1" ] && [ "$(wc -l <<<"$out")" = 1 ] && [[ $out == $2 ]]
}
loads_under() {  # loads_under KB: the program's own code runs, and ends, under ulimit -v KB
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash -c "ulimit -v $1; exec '$bmi'" \
    >/dev/null 2>&1
  [ $? = 217 ]
}
# Read whole before grep: under pipefail, grep -q leaving early breaks the pipe behind it and
# the test would read as false.
if grep -q asan <<<"$({ ldd "$bmi"; nm -D "$bmi"; } 2>/dev/null)"; then
  echo "# the memory limits are skipped under AddressSanitizer"
else
  low=0 high=4000000
  while [ $((high - low)) -gt 1000 ]; do
    mid=$(((low + high) / 2))
    if loads_under "$mid"; then high=$mid; else low=$mid; fi
  done
  echo "# the program's code runs from ulimit -v $high on"
  short="bmi: not enough memory to start the window system (the address space is limited to"
  while IFS='|' read -r limits outcome <&3; do
    if [ "$outcome" != window ]; then
      check "under ulimit $limits: ${outcome%%|*}" limited_start "${outcome%%|*}" "${outcome#*|}" "$limits"
      continue
    fi
    check "under ulimit $limits the window comes up" \
      start_window_script "ulimit $limits; exec '$bmi' >'$work/out' 2>&1"
    [ -n "$window" ] && xdotool windowactivate "$window" key Return
    check "and the program is still running" kill -0 "$program_pid"
    check "and SIGTERM ends it with 0" end_window
  done 3<<ROWS
-v $((high + 16000))|217|$short $((high + 16000)) kB)
-v 2000000 -s 1500000|217|$short 2000000 kB*)
-v $((high + 1000000))|window
ROWS
fi

# --- SIGTERM while Qt's own start stands still ---------------------------------------------------
# With QT_IM_MODULE=ibus and ibus-daemon stopped, Qt's ibus module waits for good for its bus
# inside the application object's constructor. SIGTERM then still ends the process with 0.
if command -v ibus-daemon >/dev/null; then
  # A home of its own: the daemon's bus file must not be the one the rows below leave behind.
  ibus_env=(HOME="$work/ibus-qt-home")
  mkdir -p "$work/ibus-qt-home"
  { read -r address && read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  pids+=("$bus_pid")
  ibus_env+=(DBUS_SESSION_BUS_ADDRESS="$address")
  env "${ibus_env[@]}" ibus-daemon --panel=disable --xim=false >"$work/ibus.log" 2>&1 &
  ibus_pid=$!
  pids+=("$ibus_pid")
  ibus_answers() { env "${ibus_env[@]}" timeout 2 ibus list-engine >/dev/null 2>&1; }
  eventually ibus_answers
  check "ibus-daemon answers" ibus_answers
  kill -STOP "$ibus_pid"
  launch "$bmi" "${ibus_env[@]}" QT_IM_MODULE=ibus
  in_ibus_module() { grep -q ibusplatforminputcontextplugin "/proc/$program_pid/maps"; }
  check "QT_IM_MODULE=ibus, ibus stopped: Qt's ibus module is loaded" eventually in_ibus_module
  # Its absence can only be waited for: 2 s, where the window comes within a second otherwise.
  no_window_for_2s() {
    for _ in $(seq 40); do [ -n "$(windows_titled q5 "$program_pid")" ] && return 1; sleep 0.05; done
  }
  check "and Qt's start stands still: no window comes" no_window_for_2s
  check "SIGTERM inside Qt's start ends it with 0" end_window
  kill -CONT "$ibus_pid"
  kill -TERM "$ibus_pid"
else
  echo "# no ibus-daemon: SIGTERM inside Qt's start is not tried"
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
  local started=$SECONDS
  start_window "$bmi" -u QT_IM_MODULE LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= "$@"
  check "$row: the window maps, after $((SECONDS - started)) s" test -n "$window"
  if [ -n "$window" ]; then
    press_with 1.75 70
    sleep 0.3
    xdotool key --delay 30 Tab Tab Tab Tab Tab Tab
    local bmi_text
    bmi_text=$(edit_text)
    echo "# $row, Edit5: $bmi_text"
    check "$row: a press gives the result" test "$bmi_text" = "22.8571428571429"
  fi
  check "$row: SIGTERM ends it with 0" end_window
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
start_window "$bmi"
main=$window
box_for() {  # box_for WEIGHT: pastes WEIGHT into the weight box, presses Button1, prints the box's id
  printf '%s' "$1" | xclip -selection clipboard -i >/dev/null 2>&1
  xdotool key --delay 30 Tab Tab Tab Tab Tab ctrl+a ctrl+v Tab Tab Tab Tab Return
  local i b
  # Up to about a minute: a long Chinese text is slow to lay out where many fallback fonts come
  # before the Chinese one (fonts-noto), slower still under the sanitizers.
  for i in $(seq 1200); do
    b=$(other_windows "$program_pid" "$main" | head -1)
    [ -n "$b" ] && break
    sleep 0.05
  done
  [ -n "$b" ] || return 1
  # Placed, framed and active: the window manager is done with it once it is active and its
  # bounds stay the same for 0.1 s.
  eventually is_active "$b"
  local bounds=
  for i in $(seq 100); do
    [ "$(outer_geometry "$b")" = "$bounds" ] && break
    bounds=$(outer_geometry "$b")
    sleep 0.1
  done
  echo "$b"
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
settled_shot "$box" "$work/medium-before.png"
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
settled_shot "$box" "$work/medium-after.png"
check "wrapped the same way" \
  test "$(compare -metric AE "$work/medium-before.png" "$work/medium-after.png" null: 2>&1)" = 0
xdotool key Escape
[ -n "${BMI_SCREENSHOT_DIR:-}" ] && cp "$work"/long-box-*.png "$work"/medium-*.png "$BMI_SCREENSHOT_DIR/"
check "the program ends with 0" end_window

finish
