# Shared by the tests that drive the real program on an X server: a private Xvfb with a window
# manager (so that close, Alt+F4, maximise and minimise behave as on a desktop), starting the
# program and waiting for its window, ending it and reading its exit code, waiting for windows,
# reading a box's text through its Ctrl+C, and a tally.
# shellcheck shell=bash

. "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"

start_x() {  # a free display number from Xvfb itself, then openbox on it
  local fd_file="$work/display"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$fd_file" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  local i
  # Bounds generous enough for a loaded machine; each ends as soon as its condition holds.
  for i in $(seq 400); do [ -s "$fd_file" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -1 "$fd_file")"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  # openbox announces itself first and is ready once it has published its client list and work
  # area; a window mapped before that may never be managed.
  for i in $(seq 400); do
    props=$(xprop -root 2>/dev/null)
    [[ $props == *_NET_CLIENT_LIST_STACKING* && $props == *_NET_WORKAREA* && $props == *_OB_VERSION* ]] && break
    sleep 0.05
  done
  sleep 0.2
}

program_pid=
launch() {  # launch EXECUTABLE [VAR=VALUE...]: starts the program, its output in $work/out
  local exe=$1
  shift
  local words=(env "$@" "$exe")
  launch_script "exec $(printf '%q ' "${words[@]}")>$(printf '%q' "$work/out") 2>&1"
}

# As launch, for a start that needs a shell (closed descriptors, limits, arguments): SCRIPT runs
# in bash and ends by exec-ing the program, which so keeps the shell's process id, $program_pid,
# a child of this shell. The program's output goes where SCRIPT sends it, or nowhere: never into
# a caller's $(...), which would wait for the program to end.
launch_script() {  # launch_script SCRIPT
  bash -c "$1" </dev/null >/dev/null 2>&1 &
  program_pid=$!
  program_pids+=("$program_pid")
}

# Starts the program as launch (or launch_script) does and waits for its main window, q5, to be
# mapped, and then for it to have the focus, as the window manager gives it to a new window.
# Sets $window to the window's id; false, $window empty, where none maps within 10 s (the
# program is left running: end_window ends it).
start_window() {  # start_window EXECUTABLE [VAR=VALUE...]
  launch "$@"
  window_shown
}
start_window_script() {  # start_window_script SCRIPT
  launch_script "$1"
  window_shown
}
window=
window_shown() {
  window=$(window_named q5 "$program_pid") || { window=; return 1; }
  eventually is_active "$window"
  return 0
}

# Ends the program of the last start: HOW is a signal (TERM unless given), "close" for the window
# manager's close of its window (as the frame's close button), or "-" where the caller has asked
# it to end another way (a key, its session manager). Waits up to 10 s for it to end, killed
# then; true when its exit code, left in $exit_code, is 0. In the shell that started it (see
# wait_for_exit).
end_window() {  # end_window [SIGNAL|close|-]
  case ${1:-TERM} in
    close) wmctrl -i -c "$window" ;;
    -) ;;
    *) kill -"${1:-TERM}" "$program_pid" 2>/dev/null ;;
  esac
  wait_for_exit 10 "$program_pid"
  [ "$exit_code" = 0 ]
}

# The visible windows of a process whose title is exactly NAME. (xdotool's --name also matches
# other names of a window, such as its icon name, so the title is checked again; --all, as
# xdotool takes a window matching any one of the conditions by default.)
windows_titled() {  # windows_titled NAME PID
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$2" --name "$1" 2>/dev/null); do
    [ "$(xprop -id "$w" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ] && echo "$w"
  done
}

window_named() {  # window_named NAME PID: waits up to 10 s for such a window, prints its id
  local i w
  for i in $(seq 200); do
    w=$(windows_titled "$1" "$2" | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
  return 1
}

has_window() { window_named "$@" >/dev/null; }

# The machine need not have them: each NAME.UTF-8 compiled into the test's own folder, which
# LOCPATH names to the program and the C library.
compile_locales() {  # compile_locales NAME...
  export LOCPATH="$work/locales"
  mkdir -p "$LOCPATH"
  local name
  for name in "$@"; do
    localedef -i "$name" -f UTF-8 "$LOCPATH/$name.UTF-8" >/dev/null 2>&1
  done
  return 0
}

# With the focus on Button1, as at start: five Shift+Tabs reach the height box, Tab the weight
# box, and four more Tabs Button1 again, which Enter presses.
press_with() {  # press_with HEIGHT WEIGHT
  xdotool key --delay 30 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
  xdotool type --delay 30 "$1"
  xdotool key Tab
  xdotool type --delay 30 "$2"
  xdotool key --delay 30 Tab Tab Tab Tab Return
}

# For a failure's log: the active window and every window of a process, titled, with its state.
describe_windows() {  # describe_windows PID
  local w active
  active=$(xdotool getactivewindow 2>/dev/null)
  echo "# active window: ${active:-none} \"$(xdotool getwindowname "$active" 2>/dev/null)\""
  for w in $(xdotool search --pid "$1" 2>/dev/null); do
    echo "# window $w \"$(xdotool getwindowname "$w" 2>/dev/null)\"" \
      "$(xwininfo -id "$w" 2>/dev/null | awk '/Map State/ {print $3} /-geometry/ {print $2}' | paste -sd' ')"
  done
}

no_window_named() {  # no_window_named NAME PID: true once no such window is visible
  local i
  for i in $(seq 100); do
    [ -z "$(windows_titled "$1" "$2")" ] && return 0
    sleep 0.05
  done
  return 1
}

clipboard_after() {  # clipboard_after KEYS...: presses the keys, prints what the clipboard then holds
  echo -n "(nothing)" | xclip -selection clipboard -i >/dev/null 2>&1
  xdotool key --delay 30 "$@"
  local i text
  for i in $(seq 100); do
    text=$(xclip -selection clipboard -o 2>/dev/null || true)
    [ "$text" != "(nothing)" ] && break
    sleep 0.05
  done
  printf '%s' "$text"
}

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# The window's ICCCM state (Normal, Iconic) and EWMH states contain WORD.
wm_state_is() { grep -q "window state: $2" <<<"$(xprop -id "$1" WM_STATE 2>/dev/null)"; }
net_state_has() { grep -q "$2" <<<"$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)"; }

# The text of the focused edit box, through select-all and copy.
edit_text() { clipboard_after ctrl+a ctrl+c; }

# What the box that is up says, through its Ctrl+C.
box_text() { clipboard_after ctrl+c; }

ticks_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Until a process has caught up with what it was sent, however loaded the machine: its processor
# time stays the same for 0.3 s (within about 30 s).
caught_up() {  # caught_up PID
  local i last=-1 now
  for i in $(seq 100); do
    now=$(ticks_of "$1" 2>/dev/null) || return 1
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.3
  done
  return 1
}

# The window's outer rectangle, frame included, as "X Y WIDTH HEIGHT": its client area from
# xwininfo grown by the frame extents the window manager publishes.
outer_geometry() {
  local info extents l r t b
  [ -n "$1" ] || return 1  # xwininfo would wait for a click on a window
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
  IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
  awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
    /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF}
    END {print x - l, y - t, w + l + r, h + t + b}' <<<"$info"
}

outer_geometry_is() { [ "$(outer_geometry "$1")" = "$2" ]; }

# The visible windows of a process, other than the given one.
other_windows() {  # other_windows PID WINDOW
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$w" != "$2" ] && echo "$w"
  done
}

# A window's picture once it has been drawn: shots are taken until two in a row are the same,
# within about 10 s, however slow the machine is to paint.
settled_shot() {  # settled_shot WINDOW FILE.png
  local i next="${2%.png}.next.png"
  import -window "$1" "$2" 2>/dev/null
  for i in $(seq 50); do
    sleep 0.1
    import -window "$1" "$next" 2>/dev/null
    [ "$(compare -metric AE "$2" "$next" null: 2>&1)" = 0 ] && break
    mv "$next" "$2"
  done
  rm -f "$next"
}
