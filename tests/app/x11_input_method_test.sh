#!/usr/bin/env bash
# The real program with a real input method: fcitx5 with its Chewing (Zhuyin) engine, on a
# private session bus and X server (Xvfb, openbox), the program on fcitx5's Qt module. Ctrl+Space,
# fcitx5's toggle, must reach the input method and never click the focused button; with it, the
# Zhuyin keys for 中文 type 中文 into Edit1.
# Usage: x11_input_method_test.sh PATH/TO/bmi
set -uo pipefail
if [ -z "${BMI_ON_PRIVATE_BUS:-}" ]; then
  BMI_ON_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
bmi=$(readlink -f "$1")
. "$(dirname "$0")/x11lib.sh"
start_x

# One group with the US keyboard and Chewing; Ctrl+Space switches between them.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/fcitx5"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=chewing

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=chewing
Layout=

[GroupOrder]
0=Default
PROFILE
fcitx5 --disable=wayland,waylandim,kimpanel,notificationitem,notifications,spell,emoji \
  >"$work/fcitx5.log" 2>&1 &
x_pids+=($!)
# On the bus once it owns its name; asked with fcitx5-remote before, the bus would start a second
# fcitx5 of its own. fcitx5-remote then says 1 (inactive) or 2 (active).
ready() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
}
check "fcitx5 runs on the session bus" eventually ready
im_state() { fcitx5-remote 2>/dev/null; }

launch "$bmi" QT_IM_MODULE=fcitx
w=$(window_named q5 "$program_pid") || w=
check "the window maps" test -n "$w"
eventually is_active "$w"
sleep 0.5

# Button1 has the focus at start: the toggle must not click it.
xdotool key ctrl+space
sleep 0.7
check "Ctrl+Space on Button1 brings up no box" test -z "$(windows_titled bmi "$program_pid")"
[ -n "$(windows_titled bmi "$program_pid")" ] && xdotool key Escape

# Tab, Tab: Edit1, its text selected. The toggle turns Chewing on there, and the Zhuyin keys
# ㄓㄨㄥ (5 j /) with the first tone (space), ㄨㄣˊ (j p 6), then Enter, give 中文.
xdotool key --delay 50 Tab Tab
xdotool key ctrl+space
check "Ctrl+Space in Edit1 turns the input method on" eventually test "$(im_state)" = 2
xdotool key --delay 80 5 j slash space j p 6
sleep 0.3
xdotool key Return
sleep 0.3
typed=$(edit_text)
echo "# Edit1: $typed"
check "the Zhuyin keys type 中文 into Edit1" test "$typed" = "中文"
xdotool key ctrl+space
check "Ctrl+Space turns it off again" eventually test "$(im_state)" = 1
check "and no box came up on the way" test -z "$(windows_titled bmi "$program_pid")"
kill -TERM "$program_pid"
check "the program ends with 0" test "$(exit_code_of "$program_pid")" = 0
finish
