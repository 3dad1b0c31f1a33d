# Shared by every test that drives the real program: a private work folder, the processes to end
# when the test does, a private session bus and home, waiting for a condition and for a process's
# end, and a tally of checks.
# shellcheck shell=bash

work=$(mktemp -d)
chmod 700 "$work"
passed=0
failed=0
pids=()          # servers and helpers the test started, ended with SIGTERM
program_pids=()  # the program's runs, ended with SIGKILL should one outlive the test

# Every process this run starts carries the token in its environment. A recorded process that
# ended long ago may have lent its number to another test's (process numbers wrap within minutes
# on a busy machine), so only a process with the token is ended.
export BMI_TEST_TOKEN="$$.$RANDOM$RANDOM"
ours() { grep -qxzF "BMI_TEST_TOKEN=$BMI_TEST_TOKEN" "/proc/$1/environ" 2>/dev/null; }
cleanup() {
  local pid
  for pid in "${program_pids[@]:-}"; do
    [ -n "$pid" ] && ours "$pid" && kill -KILL "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]:-}"; do
    [ -n "$pid" ] && ours "$pid" && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # check NAME COMMAND...: runs the command, counts and prints the outcome
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok - $name"
  else
    failed=$((failed + 1))
    echo "FAIL - $name"
  fi
}

# True as soon as the command is, within 10 s, or BMI_POLL_TENTHS tenths of a second where a
# caller sets it (a compositor's start under load, say).
eventually() {  # eventually COMMAND...
  local i
  for i in $(seq $((${BMI_POLL_TENTHS:-100} * 2))); do "$@" && return 0; sleep 0.05; done
  return 1
}

# Waits for PID, a child of this shell, to end, killed after SECONDS; its code in $exit_code. Not
# in $(...): a subshell cannot wait for its parent's child. A watchdog instead of polling: a
# process that has ended but not been reaped still answers kill -0; its sleep goes with it, or
# it would hold the test's output open.
wait_for_exit() {  # wait_for_exit SECONDS PID
  (sleep "$1" && kill -KILL "$2" 2>/dev/null) >/dev/null 2>&1 &
  local watchdog=$!
  wait "$2"
  exit_code=$?
  pkill -P "$watchdog" sleep 2>/dev/null
  kill "$watchdog" 2>/dev/null
}

# Runs the script again, with the same arguments, on a session bus of its own (dbus-run-session),
# so that what the test sets or starts on the bus never reaches the user's; BMI_ON_PRIVATE_BUS
# says so to the second run, where it returns at once. Call it first after sourcing, before
# anything is started: the first run ends here.
on_private_bus() {  # on_private_bus "$@"
  [ -n "${BMI_ON_PRIVATE_BUS:-}" ] && return 0
  rm -rf "$work"  # exec runs no EXIT trap
  BMI_ON_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
}

# A home of the test's own, empty: HOME, the XDG configuration, data and cache folders under
# $work/home and the runtime folder $work/run (mode 700), for this shell and what it starts. On a
# private bus (on_private_bus) also for what the bus starts (dconf's writer, the accessibility
# bus), so that they read and write there too, never in the user's home.
private_home() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
    XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  [ -z "${BMI_ON_PRIVATE_BUS:-}" ] ||
    dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME \
      XDG_RUNTIME_DIR
}

finish() {  # prints the tally; true when nothing failed
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# A private Wayland desktop and a headless gnome-shell on it, for the tests that drive the
# program under GNOME's compositor: the test types, reads and acts through the shell's Eval.

private_wayland_desktop() {  # private_wayland_desktop DISPLAY: runtime folder, home, session bus
  private_home
  unset DISPLAY QT_QPA_PLATFORM
  start_bus bus
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  export WAYLAND_DISPLAY=$1
}
start_bus() {  # start_bus SOCKET: a dbus-daemon with the session's rules
  dbus-daemon --session --fork --print-pid=1 --address="unix:path=$XDG_RUNTIME_DIR/$1" >"$work/$1.pid"
  pids+=("$(cat "$work/$1.pid")")
}

# gnome-shell on WAYLAND_DISPLAY, its log in $work/compositor.log; OPTIONS (--no-x11) after its
# own. shell_ready says when it takes keys.
start_gnome_shell() {  # start_gnome_shell [OPTION...]
  # gnome-shell ends without a system bus; a second private bus stands in for it.
  start_bus system_bus
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/system_bus
  # --unsafe-mode opens its Eval to the test, which types, reads and acts through it.
  gnome-shell --headless --wayland --virtual-monitor 1280x1024 --unsafe-mode \
    --wayland-display="$WAYLAND_DISPLAY" "$@" >"$work/compositor.log" 2>&1 &
  pids+=($!)
}
shell_eval() {  # shell_eval JS: its value as a string on standard output; fails on an error
  local out
  out=$(gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null) || return 1
  [[ $out == "(true, "* ]] || return 1
  out=${out#"(true, '"}
  out=${out%"')"}
  printf '%s\n' "$out"
}
# JavaScript for shell_eval: find(TITLE), the shell's window of that title.
find_window='const find = title => global.get_window_actors().map(a => a.meta_window)
  .find(w => w.get_title() == title);'
# A virtual keyboard of the shell's own types as a real one would. It is made once, before the
# program starts: the first keys of a new one go astray while mutter sets it up. It is kept on
# the shell's global object (GNOME 48's Main is a module, whose names are read-only).
make_shell_keyboard() {
  shell_eval "const Clutter = imports.gi.Clutter; if (!globalThis.bmiTestKeyboard)
    globalThis.bmiTestKeyboard = Clutter.get_default_backend().get_default_seat()
      .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE); 1" >/dev/null
}
shell_keys() {  # shell_keys KEY...: each pressed and released (Clutter's names: Tab, a, space)
  local js="const Clutter = imports.gi.Clutter; const now = imports.gi.GLib.get_monotonic_time;
    const press = (k, s) => globalThis.bmiTestKeyboard.notify_keyval(now(), Clutter['KEY_' + k], s);"
  local key
  for key in "$@"; do
    js+="press('$key', Clutter.KeyState.PRESSED); press('$key', Clutter.KeyState.RELEASED);"
  done
  eventually shell_overview_closed && shell_eval "$js 1" >/dev/null
}
# Its overview, which it opens once it has started, would take the keys: closed again before
# every typing. Never while it starts: the overview hidden before its start-up animation has
# laid it out is never laid out, and the shell's start then never ends (gnome-shell 48 under
# load: still starting, overview hidden, the layout's callback pending, for good).
shell_overview_closed() {
  shell_eval "if (!Main.layoutManager._startingUp) Main.overview.hide();
    [Main.layoutManager._startingUp, Main.overview.visible,
    Main.overview.animationInProgress].join(' ')" | grep -qx '"false false false"'
}
shell_ready() { shell_overview_closed && make_shell_keyboard; }
