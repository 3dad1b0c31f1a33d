#!/usr/bin/env bash
# The real program under a real headless gnome-shell with ibus and New Zhuyin (ibus-libzhuyin),
# under zh_TW, on Wayland and on X11 (the shell's Xwayland), with Qt's ibus module. The shell owns
# the input sources (the US layout, then New Zhuyin); it starts ibus-daemon itself. Beside the
# program runs another (a copy under LANG=C). While the program is used (Tab into Edit3, out of
# it, through all the boxes, into the other window and back), ibus's global engine, the shell's
# current source and its indicator never change: first on the US layout ("en"), then on New
# Zhuyin ("中") once the user has picked it (as Super+Space does). Then "5j/ " in Edit3 shows 中 still
# being composed; on Wayland, Down opens ibus's candidate list for it just below the caret, which
# lies in Edit3's box on the screen. Tab out of the box leaves 中 in it, and the next box starts
# afresh.
# What the test reads: ibus's engine (`ibus engine`) and the shell's mru-sources (GSettings,
# written by the shell on the user's own switch) as any program may; the shell's current source
# and its indicator's text only through its Eval (--unsafe-mode): org.gnome.Shell has no property
# for them, and the shell writes no `current` key. The boxes' texts come through AT-SPI.
# BMI_IM_SHOTS=DIR keeps the shell's screenshots of each row's composition, before and after Tab.
# Usage: wayland_input_method_test.sh PATH/TO/bmi QT_VERSION (Qt's version, as the build found it)
# Exit code 77 (a skip) where gnome-shell, ibus-libzhuyin or pyatspi are missing.
set -uo pipefail
bmi=$(readlink -f "$1")
qt_version=${2:?"usage: $0 PATH/TO/bmi QT_VERSION"}
# Qt's ibus module tells ibus where the caret is relative to the window on Wayland from Qt 6.8
# on (the first measured). Qt 6.4's tells it the caret's place in the window as a place on the
# screen, so the shell draws the list near the screen's corner, whatever the program reports.
ibus_told_caret_in_window() { [ "$(printf '%s\n' 6.8 "$qt_version" | sort -V | head -n1)" = 6.8 ]; }
. "$(dirname "$0")/x11lib.sh"
skip() { echo "SKIP: $*"; exit 77; }
command -v gnome-shell >/dev/null || skip "no gnome-shell (package gnome-shell)"
[ -e /usr/share/ibus/component/libzhuyin.xml ] || skip "no New Zhuyin (package ibus-libzhuyin)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "no pyatspi (package python3-pyatspi)"

private_wayland_desktop bmi-im-test
compile_locales zh_TW
gsettings set org.gnome.desktop.input-sources sources "[('xkb', 'us'), ('ibus', 'libzhuyin')]"
# Xwayland's socket folder, which a desktop's start makes (systemd-tmpfiles) and mutter 48 will
# not: a fresh private /tmp (a Debian 13 root's) has none.
[ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
start_gnome_shell
# A compositor's start takes longer than a step: gnome-shell 48 on a busy machine, half a minute.
BMI_POLL_TENTHS=900 eventually shell_ready || { tail -20 "$work/compositor.log"; skip "gnome-shell did not come up headless here"; }
ibus_engine() { ibus engine 2>/dev/null; }
ibus_on_us() { [ "$(ibus_engine)" = xkb:us::eng ]; }
# The shell starts it once it is up itself: on a busy machine, some seconds later.
BMI_POLL_TENTHS=600 check "the shell starts ibus-daemon, on the US layout" eventually ibus_on_us

# The shell's current input source, and the label its indicator shows for it: "en" for the US
# layout; for New Zhuyin the engine's own symbol, which the engine itself changes (中, ㄅ).
shell_source() {
  shell_eval "const s = Main.panel.statusArea.keyboard._inputSourceManager.currentSource;
    s.type + ':' + s.id" | tr -d '"'
}
indicator() {
  shell_eval "Object.values(Main.panel.statusArea.keyboard._indicatorLabels)
    .filter(l => l.visible).map(l => l.text).join(',')" | tr -d '"'
}
# Everything the user's desktop shows of the input method, on one line.
im_state() {
  echo "ibus=$(ibus_engine) shell=$(shell_source)" \
    "mru=$(gsettings get org.gnome.desktop.input-sources mru-sources)"
}
window_of() { echo "global.get_window_actors().map(a => a.meta_window).find(w => w.get_pid() == $1)"; }
mapped() { [ "$(shell_eval "String(Boolean($(window_of "$1")))")" = '"true"' ]; }
focused() { [ "$(shell_eval "String($(window_of "$1")?.has_focus())")" = '"true"' ]; }
activate() { shell_eval "$(window_of "$1").activate(global.get_current_time()); 1" >/dev/null; }
# The program's box named NAME (its label) holds a text that the regular expression PATTERN
# matches whole, through AT-SPI, within 10 s; its last text on standard output. The program's
# accessible name is the executable's: bmi.
# The program's accessible tree: find(NAME), its box of that name; bmi(), the program (its
# accessible name is the executable's).
atspi_lib='import re, sys, time, pyatspi
def find(node, name):
    if node.name == name and node.getRoleName() in ("text", "entry"):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), name)
        if found:
            return found
def bmi():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)):
        if app is not None and app.name == "bmi":
            return app'
# The program's box named NAME (its label) holds a text that the regular expression PATTERN
# matches whole, through AT-SPI, within 10 s; its last text on standard output.
box_is() {  # box_is NAME PATTERN
  /usr/bin/python3 - "$1" "$2" <<PY 2>/dev/null
$atspi_lib
name, pattern = sys.argv[1:]
def text():
    box = find(bmi(), name)
    if box:
        return box.queryText().getText(0, -1)
deadline = time.monotonic() + 10
while True:
    try:
        last = text()
    except Exception:
        last = None
    matched = last is not None and re.fullmatch(pattern, last) is not None
    if matched or time.monotonic() > deadline:
        break
    time.sleep(0.1)
print(last)
sys.exit(0 if matched else 1)
PY
}

# The box named NAME on the screen, "X Y WIDTH HEIGHT (the frame...)": its place in the program's window (AT-SPI,
# the window's own coordinates) from where the shell shows that window's inside. The shell's
# frame holds the window's own decorations (Qt draws them on Wayland): as wide at the sides as
# below, the rest above.
box_on_screen() {  # box_on_screen PID NAME
  local frame
  frame=$(shell_eval "const f = $(window_of "$1").get_frame_rect(); [f.x, f.y, f.width, f.height].join(' ')" |
    tr -d '"') || return 1
  /usr/bin/python3 - "$2" $frame <<PY 2>/dev/null
$atspi_lib
name = sys.argv[1]
fx, fy, fw, fh = map(int, sys.argv[2:])
app = bmi()
window = app.getChildAtIndex(0).queryComponent().getExtents(pyatspi.WINDOW_COORDS)
box = find(app, name).queryComponent().getExtents(pyatspi.WINDOW_COORDS)
side = (fw - window.width) // 2
print(fx + side + box.x, fy + fh - window.height - side + box.y, box.width, box.height,
      f"(the frame {fx},{fy} {fw}x{fh}, its inside {window.width}x{window.height})")
PY
}
# ibus's candidate list as the shell shows it, "VISIBLE X Y" (its top left), and the caret ibus
# was told of, where the shell places the list: "X Y WIDTH HEIGHT", on one line.
candidates() {
  shell_eval "const p = Main.layoutManager.uiGroup.get_children().find(c => c._dummyCursor);
    const c = p._dummyCursor, [x, y] = p.get_transformed_position();
    [p.visible, Math.round(x), Math.round(y), c.x, c.y, c.width, c.height].join(' ')" | tr -d '"'
}
# The candidate list is shown just below the caret (within 2 pixels), starting over the box, and
# that caret is inside the box named NAME: the caret the program reports is where its box is.
# Qt reports a caret 10 pixels wide around its line: the line is its middle.
# Its last figures in $candidates_seen.
candidates_at_caret() {  # candidates_at_caret PID NAME
  local box bx by bw bh frame visible px py cx cy cw ch
  candidates_seen="Edit3 not found"
  box=$(box_on_screen "$1" "$2") || return 1
  read -r bx by bw bh frame <<<"$box"
  read -r visible px py cx cy cw ch <<<"$(candidates)"
  candidates_seen="box $bx,$by ${bw}x$bh $frame, caret $cx,$cy ${cw}x$ch, list at $px,$py"
  [ "$visible" = true ] &&
    ((cx + cw / 2 >= bx && cx + cw / 2 < bx + bw && cy >= by - 1 && cy + ch <= by + bh + 1)) &&
    ((py >= cy + ch - 2 && py <= cy + ch + 2 && px >= bx && px < bx + bw))
}

run_row() {  # run_row wayland|x11
  local mode=$1 display=() composing left next
  if [ "$mode" = x11 ]; then
    # The shell's Xwayland, with the key the shell made for its clients.
    local x11 auth
    x11=$(shell_eval 'imports.gi.GLib.getenv("DISPLAY")' | tr -d '"')
    auth=$(shell_eval 'imports.gi.GLib.getenv("XAUTHORITY")' | tr -d '"')
    display=(-u WAYLAND_DISPLAY DISPLAY="$x11" XAUTHORITY="$auth" QT_QPA_PLATFORM=xcb)
  fi
  # The shell's own first source, as at the start of a session.
  shell_eval "Main.panel.statusArea.keyboard._inputSourceManager.inputSources[0].activate(false); 1" >/dev/null
  check "$mode: the desktop starts on the US layout" \
    eventually im_state_starts "ibus=xkb:us::eng shell=xkb:us"
  cp "$bmi" "$work/bmi-beside"
  env "${display[@]}" LANG=C.UTF-8 LANGUAGE= LC_ALL= QT_IM_MODULE=ibus "$work/bmi-beside" \
    >"$work/beside-$mode.out" 2>&1 &
  local other=$!
  pids+=("$other")
  check "$mode: the other program's window comes up" eventually mapped "$other"
  # Known as GNOME by the shell's name on the bus alone, with no XDG_CURRENT_DESKTOP.
  env -u XDG_CURRENT_DESKTOP "${display[@]}" LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL= QT_IM_MODULE=ibus \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bmi" >"$work/bmi-$mode.out" 2>&1 &
  local own=$!
  pids+=("$own")
  # Where the shell keeps the focus with the other window, the user clicks this one.
  eventually mapped "$own"
  BMI_POLL_TENTHS=30 eventually focused "$own" || activate "$own"
  check "$mode: the program's window has the focus" eventually focused "$own"
  box_is "height (m) =" Edit3 >/dev/null
  local expected round into=(Tab Tab Tab Tab)  # from Button1, where the focus starts
  for round in "en" "中"; do
    if [ "$round" = 中 ]; then
      # From Edit3 out, round through the other eight stops and in again.
      into=(Tab Tab Tab Tab Tab Tab Tab Tab Tab)
      # As the shell's Super+Space does, without its popup: on the shell's virtual keyboard, the
      # key after a modifier's chord goes astray.
      shell_eval "Main.panel.statusArea.keyboard._inputSourceManager.inputSources[1].activate(true); 1" \
        >/dev/null
      check "$mode: the user's Super+Space turns New Zhuyin on" \
        eventually im_state_starts "ibus=libzhuyin shell=ibus:libzhuyin"
    fi
    expected=$(im_state)
    echo "# $mode, $round: $expected, the indicator $(indicator)"
    shell_keys "${into[@]}"
    unchanged "$mode, $round: Tab into Edit3" "$expected" "$own"
    shell_keys Tab
    unchanged "$mode, $round: Tab out of it" "$expected" "$own"
    shell_keys Tab Tab Tab Tab Tab Tab Tab Tab
    unchanged "$mode, $round: Tab through all the boxes, back to Edit3" "$expected" "$own"
    activate "$other"
    check "$mode, $round: the other window takes the focus" eventually focused "$other"
    unchanged "$mode, $round: into the other window" "$expected" "$own"
    activate "$own"
    check "$mode, $round: and gives it back" eventually focused "$own"
    unchanged "$mode, $round: and back into Edit3" "$expected" "$own"
  done
  # ㄓㄨㄥ with the first tone: 中, still being composed; then Tab.
  shell_keys 5 j slash space
  # Its text is still what it was (selected on entry, replaced once the composition ends), or
  # none: 中 is not yet in it.
  composing=$(box_is "height (m) =" "Edit3|")
  check "$mode: 中 is being composed, not yet Edit3's text (its text: $composing)" \
    grep -qxE "Edit3|" <<<"$composing"
  [ -n "${BMI_IM_SHOTS:-}" ] && shot "$BMI_IM_SHOTS/$mode-composing.png"
  if [ "$mode" = wayland ]; then
    # Down opens ibus's list of candidates for it; the shell draws it where ibus was told the
    # caret is, which the program reports (relative to its window, on Wayland).
    shell_keys Down
    if ibus_told_caret_in_window; then
      check "$mode: ibus's candidate list opens at Edit3's caret" \
        eventually candidates_at_caret "$own" "height (m) ="
    else
      eventually candidates_at_caret "$own" "height (m) =" ||
        echo "# not checked: Qt $qt_version's ibus module tells ibus the caret's place in the window as if on the screen"
    fi
    echo "#   $candidates_seen"
  fi
  shell_keys Tab
  left=$(box_is "height (m) =" "中")
  check "$mode: left by Tab, 中 is in Edit3 (its text: $left)" test "$left" = "中"
  # The next box starts afresh: ㄅㄚ with the first tone gives one character (八 or 巴, as the
  # engine has learnt), and nothing of 中.
  shell_keys 1 8 space Return
  next=$(box_is "weight (kg) =" "[^中]")
  check "$mode: the next box gets what is typed there alone (its text: $next)" \
    grep -qx "[^中]" <<<"$next"
  [ -n "${BMI_IM_SHOTS:-}" ] && shot "$BMI_IM_SHOTS/$mode-after-tab.png"
  unchanged "$mode: and the input method is still the user's" "$expected" "$own"
  kill -TERM "$own" "$other"
  wait_for_exit 10 "$own"
  check "$mode: the program ends with 0" test "$exit_code" = 0
  wait_for_exit 10 "$other"
}
im_state_starts() { [[ "$(im_state)" == "$1"* ]]; }
# The program has handled the keys (its processor time stands still), and the state is as before.
unchanged() {  # unchanged NAME EXPECTED PID
  caught_up "$3"
  local now label
  now=$(im_state)
  label=$(indicator)
  check "$1: the input method is unchanged, the indicator \"$label\"" test "$now" = "$2"
  [ "$now" = "$2" ] || echo "#   now $now"
  if [[ $2 == *shell=xkb:us* ]]; then
    check "$1: the indicator says en" test "$label" = en
  else
    check "$1: the indicator names New Zhuyin, not en" test -n "$label" -a "$label" != en
  fi
}
shot() {
  gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null 2>&1
}

for mode in ${ROWS:-wayland x11}; do
  echo "# $mode"
  run_row "$mode"
done
[ "$failed" -eq 0 ] || tail -20 "$work/compositor.log"
finish
