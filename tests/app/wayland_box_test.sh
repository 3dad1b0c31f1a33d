#!/usr/bin/env bash
# The error box on the Wayland compositors of GNOME and KDE, run headless: the box comes up over
# its window, the compositor minimises it by its own means (mutter's minimise, KWin's), the window
# is activated, and the box is back with the focus: Return closes it, and the window then takes
# the keys again (Return on the button brings the next box, Tab and Space press "exit").
# Usage: wayland_box_test.sh PATH/TO/bmi kwin PATH/TO/kwin_keys
#        wayland_box_test.sh PATH/TO/bmi gnome-shell
# Exit code 77 (a skip) where the compositor or its means of typing are missing.
set -uo pipefail
bmi=$(readlink -f "$1")
compositor=$2
keys_tool=${3:-}
. "$(dirname "$0")/testlib.sh"
skip() { echo "SKIP: $*"; exit 77; }

command -v dbus-daemon >/dev/null || skip "no dbus-daemon (package dbus)"
private_wayland_desktop bmi-box-test
mkdir -p "$XDG_DATA_HOME/applications"

# Each compositor gives the same operations: ready, windows (one line per window of the program,
# "TITLE minimized=BOOL focused=BOOL ... x,y wxh"), minimise TITLE, activate TITLE, keys KEY...,
# and where the compositor has them, on_top (whether the box is stacked over the window) and
# maximise TITLE.
case $compositor in
  kwin)
    command -v kwin_wayland >/dev/null || skip "no kwin_wayland (package kwin-wayland)"
    [ -x "$keys_tool" ] || skip "no kwin_keys tool (plasma-wayland-protocols at build time)"
    # kwin_wayland carries a file capability (CAP_SYS_NICE) that a container refuses at exec; a
    # copy without it runs.
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    # KWin hands its fake-input protocol only to programs whose desktop entry asks for it.
    cat >"$XDG_DATA_HOME/applications/bmi-test-kwin-keys.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=bmi test keys
Exec=$(readlink -f "$keys_tool")
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
EOF
    # KWin 6 no longer finds that entry here (its service cache is not built in a bare session):
    # its own switch for tests lets the tool type all the same.
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES="kwin_scripting.debug=true" \
      "$work/kwin_wayland" --virtual \
      --socket "$WAYLAND_DISPLAY" --width 1280 --height 1024 >"$work/compositor.log" 2>&1 &
    pids+=($!)
    kwin_run() {  # kwin_run JS: runs a KWin script; its print() lines, tagged, on standard output
      # Named by the clock: it often runs in a subshell, which a counter would not outlive.
      local tag file
      tag="bmi-test-$(date +%s%N)"
      file="$work/$tag.js"
      printf 'function say(text) { print("%s " + text); }\n%s\n%s\nsay("end");\n' "$tag" \
        "$kwin_names" "$1" >"$file"
      dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript string:"$file" string:"$tag" >/dev/null 2>&1 || return 1
      dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.start >/dev/null 2>&1 || return 1
      local i
      for i in $(seq 50); do grep -aq "js: $tag end" "$work/compositor.log" && break; sleep 0.1; done
      dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript string:"$tag" >/dev/null 2>&1
      grep -a "js: $tag " "$work/compositor.log" | grep -v " end$" | sed "s/^js: $tag //"
    }
    # KWin 6 renamed the scripts' clientList and activeClient to windowList and activeWindow;
    # every script reaches them through these, whichever KWin runs.
    kwin_names='function windowList() {
        return workspace.windowList ? workspace.windowList() : workspace.clientList(); }
      function active() { return "activeWindow" in workspace ? workspace.activeWindow
        : workspace.activeClient; }
      function activate(c) { if ("activeWindow" in workspace) workspace.activeWindow = c;
        else workspace.activeClient = c; }'
    find_window='function find(title) { var cs = windowList();
      for (var i = 0; i < cs.length; ++i) if (cs[i].caption == title) return cs[i]; return null; }'
    windows() {
      kwin_run "var cs = windowList();
        for (var i = 0; i < cs.length; ++i) { var c = cs[i], g = c.frameGeometry;
          say(c.caption + ' minimized=' + c.minimized + ' focused=' + (active() == c)
              + ' ' + g.x + ',' + g.y + ' ' + g.width + 'x' + g.height); }"
    }
    minimise() { kwin_run "$find_window find('$1').minimized = true;" >/dev/null; }
    activate() { kwin_run "$find_window activate(find('$1'));" >/dev/null; }
    keys() { "$keys_tool" "$@"; }
    # KWin keeps a transient over its parent by its own rules, and its scripts cannot read the
    # stacking order: no on_top.
    ready() { dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
      org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; }
    ;;
  gnome-shell)
    command -v gnome-shell >/dev/null || skip "no gnome-shell (package gnome-shell)"
    start_gnome_shell --no-x11
    windows() {
      shell_eval "global.get_window_actors().map(a => a.meta_window)
        .filter(w => w.get_pid() == $program).map(w => { const g = w.get_frame_rect();
          return w.get_title() + ' minimized=' + w.minimized + ' focused=' + w.has_focus()
            + ' maximized=' + (w.get_maximized() != 0)
            + ' ' + g.x + ',' + g.y + ' ' + g.width + 'x' + g.height; }).join(';')" |
        tr -d '"' | tr ';' '\n'
    }
    minimise() { shell_eval "$find_window find('$1').minimize(); 1" >/dev/null; }
    # As Qt's own title bar asks, which offers maximising on every window: mutter maximises even
    # a box of fixed size, pinned to the screen's corner.
    maximise() {
      shell_eval "$find_window find('$1').maximize(imports.gi.Meta.MaximizeFlags.BOTH); 1" >/dev/null
    }
    activate() { shell_eval "$find_window find('$1').activate(global.get_current_time()); 1" >/dev/null; }
    keys() { shell_keys "$@"; }
    on_top() {
      [ "$(shell_eval "$find_window global.display.sort_windows_by_stacking(
        [find('q5'), find('bmi')]).pop().get_title()" | tr -d '"')" = bmi ]
    }
    ready() { shell_ready; }
    ;;
  *)
    echo "unknown compositor $compositor" >&2
    exit 2
    ;;
esac

# A compositor's start takes longer than a step: gnome-shell 48 on a busy machine, half a minute.
BMI_POLL_TENTHS=900 eventually ready || { tail -20 "$work/compositor.log"; skip "$compositor did not come up headless here"; }
echo "# $compositor is up"

"$bmi" >"$work/bmi.out" 2>&1 &
program=$!
pids+=("$program")

window_is() {  # window_is TITLE PATTERN: the window's line matches the pattern
  windows | grep -E "^$1 " | grep -qE "$2"
}
no_window() {  # no_window TITLE: the program's window is listed, and no window of that title
  local lines
  lines=$(windows)
  grep -qE "^q5 " <<<"$lines" && ! grep -qE "^$1 " <<<"$lines"
}
box_over_window() {  # the box lies within the window's frame, not beside or below it
  local lines
  lines=$(windows)
  read -r wx wy ww wh < <(sed -nE 's/^q5 .* ([0-9-]+),([0-9-]+) ([0-9]+)x([0-9]+)$/\1 \2 \3 \4/p' <<<"$lines")
  read -r bx by bw bh < <(sed -nE 's/^bmi .* ([0-9-]+),([0-9-]+) ([0-9]+)x([0-9]+)$/\1 \2 \3 \4/p' <<<"$lines")
  [ -n "${bh:-}" ] && [ -n "${wh:-}" ] &&
    [ "$bx" -ge "$wx" ] && [ "$by" -ge "$wy" ] &&
    [ $((bx + bw)) -le $((wx + ww)) ] && [ $((by + bh)) -le $((wy + wh)) ]
}

check "the window comes up with the focus" eventually window_is q5 "focused=true"
# Into the weight box (five on from the button), "abc", on round to the button and press it.
# No Shift+Tab: mutter's virtual keyboard lets the key after a Shift go astray.
keys Tab Tab Tab Tab Tab a b c Tab Tab Tab Tab Return
check "the press brings the error box, with the focus" eventually window_is bmi "minimized=false focused=true"
windows | sed 's/^/#   /'
check "the box lies over its window" eventually box_over_window
if declare -F maximise >/dev/null; then
  placed=$(windows | grep -E '^bmi ' | grep -oE '[0-9-]+,[0-9-]+ [0-9]+x[0-9]+$')
  maximise bmi
  check "maximised, the box goes back to where it was ($placed)" \
    eventually window_is bmi "maximized=false $placed\$"
fi

minimise bmi
echo "# the compositor minimised the box:"
windows | sed 's/^/#   /'
activate q5
echo "# the window was activated:"
check "the box is back, not minimised, with the focus" eventually window_is bmi "minimized=false focused=true"
if declare -F on_top >/dev/null; then check "the box is stacked over the window" on_top; fi
windows | sed 's/^/#   /'

# The window minimised with its box up, then shown again from the taskbar.
minimise q5
echo "# the compositor minimised the window:"
windows | sed 's/^/#   /'
activate q5
check "shown again, the window brings the box back with the focus" \
  eventually window_is bmi "minimized=false focused=true"
check "and the window itself is not minimised" eventually window_is q5 "minimized=false"

keys Return
check "Return closes the box" eventually no_window bmi
check "the window has the focus again" eventually window_is q5 "focused=true"
keys Return
check "the window takes the keys: Return on the button brings the next box" \
  eventually window_is bmi "focused=true"
keys Return
check "and Return closes that one" eventually no_window bmi
keys Tab space
wait_for_exit 10 "$program"
rc=$exit_code
check "Tab and Space press exit, which ends the program with exit code 0 (got $rc)" test "$rc" = 0
[ "$failed" -eq 0 ] || { echo "--- program:"; cat "$work/bmi.out"; echo "--- $compositor:"; tail -30 "$work/compositor.log"; }
finish
