#!/usr/bin/env bash
# The real program with real input methods, each on a private session bus and X server (Xvfb,
# openbox), the program on the framework's own Qt module. One table, one row a framework and a
# locale:
# - ibus with New Zhuyin (ibus-libzhuyin) under zh_TW, starting on the US layout: Tab into
#   Edit1 turns libzhuyin on, and the Zhuyin keys type 中文; Tab to Edit2 leaves it on; Tab from
#   Edit6 to the radio item brings the US layout back.
# - fcitx5 with the group keyboard-us, chewing under zh_TW: no engine is named 新注音, so each
#   box turns the start-up layout on: Chewing, turned on in Edit1 with Ctrl+Space (which must
#   reach the input method and never click the focused button) and typing 中文 there, is off
#   again in Edit2.
# - ibus under en_US: focus changes never switch the engine.
# Usage: x11_input_method_test.sh PATH/TO/bmi
set -uo pipefail
if [ -z "${BMI_ON_PRIVATE_BUS:-}" ]; then
  BMI_ON_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
bmi=$(readlink -f "$1")
. "$(dirname "$0")/x11lib.sh"
start_x

# A home of its own: ibus-daemon writes its address under it, Qt's ibus module and the program
# read it there, and dconf keeps the user's settings there.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
# The services the bus starts (dconf's writer) must write there too, not in the real home.
dbus-update-activation-environment HOME XDG_CONFIG_HOME
# The messages in Chinese need the locale.
compile_locales zh_TW

# Ctrl+Space on Button1 must not click it; then Tab, Tab reach Edit1.
to_edit1() {
  xdotool key ctrl+space
  sleep 0.7
  check "$row: Ctrl+Space on Button1 brings up no box" test -z "$(windows_titled bmi "$program_pid")"
  [ -n "$(windows_titled bmi "$program_pid")" ] && xdotool key Escape
  xdotool key --delay 50 Tab Tab
  sleep 0.5
}

# ㄓㄨㄥ (5 j /) with the first tone (space), ㄨㄣˊ (j p 6), then Enter, give 中文.
type_zhongwen() {
  xdotool key --delay 80 5 j slash space j p 6
  sleep 0.3
  xdotool key Return
  sleep 0.3
  typed=$(edit_text)
  echo "# $row, Edit1: $typed"
  check "$row: the Zhuyin keys type 中文 into Edit1" test "$typed" = "中文"
}

start_program() {  # start_program VAR=VALUE...
  launch "$bmi" "$@"
  w=$(window_named q5 "$program_pid") || w=
  check "$row: the window maps" test -n "$w"
  eventually is_active "$w"
  sleep 0.5
}

end_program() {
  check "$row: no box came up on the way" test -z "$(windows_titled bmi "$program_pid")"
  kill -TERM "$program_pid"
  check "$row: the program ends with 0" test "$(exit_code_of "$program_pid")" = 0
}

# ibus: one daemon, its engine list the user's (preload-engines, in dconf).
ibus_started=
start_ibus() {
  [ -n "$ibus_started" ] && return 0
  gsettings set org.freedesktop.ibus.general preload-engines "['xkb:us::eng', 'libzhuyin']"
  ibus-daemon --panel=disable --xim=no --replace >"$work/ibus.log" 2>&1 &
  pids+=($!)
  check "ibus-daemon answers" eventually ibus_engine_set xkb:us::eng
  ibus_started=1
}
ibus_engine_set() { ibus engine "$1" >/dev/null 2>&1 && [ "$(ibus_engine)" = "$1" ]; }
ibus_engine() { ibus engine 2>/dev/null; }
ibus_engine_is() { [ "$(ibus_engine)" = "$1" ]; }
# Tab from the box with the focus to the next, and the engine there.
engine_after_tab() {
  xdotool key Tab
  sleep 0.5
  ibus_engine
}

ibus_zh_TW() {
  start_ibus
  ibus_engine_set xkb:us::eng
  start_program QT_IM_MODULE=ibus LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL=
  to_edit1
  check "$row: Tab into Edit1 turns New Zhuyin on" eventually ibus_engine_is libzhuyin
  type_zhongwen
  check "$row: Tab to Edit2 leaves New Zhuyin on" test "$(engine_after_tab)" = libzhuyin
  xdotool key --delay 50 Tab Tab Tab
  check "$row: Edit6 has New Zhuyin too" test "$(engine_after_tab)" = libzhuyin
  xdotool key Tab
  check "$row: Tab from Edit6 to the radio item brings the US layout back" \
    eventually ibus_engine_is xkb:us::eng
  end_program
}

ibus_en_US() {
  start_ibus
  ibus_engine_set xkb:us::eng
  start_program QT_IM_MODULE=ibus LANG=en_US.UTF-8 LANGUAGE= LC_ALL=
  to_edit1
  check "$row: Tab into Edit1 leaves the US layout on" test "$(ibus_engine)" = xkb:us::eng
  # The user turns New Zhuyin on; leaving the box leaves it so.
  ibus_engine_set libzhuyin
  check "$row: Tab to Edit2 leaves New Zhuyin on" test "$(engine_after_tab)" = libzhuyin
  xdotool key --delay 50 Tab Tab Tab Tab
  check "$row: Tab from Edit6 to the radio item still leaves it on" \
    test "$(engine_after_tab)" = libzhuyin
  end_program
}

# fcitx5: one group with the US keyboard and Chewing; Ctrl+Space switches between them.
fcitx5_zh_TW() {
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
  LANG=zh_TW.UTF-8 fcitx5 --disable=wayland,waylandim,kimpanel,notificationitem,notifications,spell,emoji,ibusfrontend \
    >"$work/fcitx5.log" 2>&1 &
  local fcitx5_pid=$!
  pids+=($fcitx5_pid)
  check "$row: fcitx5 runs on the session bus" eventually fcitx5_ready
  start_program QT_IM_MODULE=fcitx LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL=
  to_edit1
  xdotool key ctrl+space
  check "$row: Ctrl+Space in Edit1 turns Chewing on" eventually test "$(fcitx5_state)" = 2
  type_zhongwen
  xdotool key Tab
  check "$row: Tab to Edit2 turns the start-up layout on" eventually test "$(fcitx5_state)" = 1
  check "$row: and that is keyboard-us" test "$(fcitx5_current)" = keyboard-us
  end_program
  kill "$fcitx5_pid" 2>/dev/null
}
# On the bus once it owns its name; asked with fcitx5-remote before, the bus would start a second
# fcitx5 of its own. fcitx5-remote then says 1 (inactive) or 2 (active).
fcitx5_ready() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
}
fcitx5_state() { fcitx5-remote 2>/dev/null; }
fcitx5_current() { fcitx5-remote -n 2>/dev/null; }

# row            framework and locale
for row in ${ROWS:-ibus_zh_TW ibus_en_US fcitx5_zh_TW}; do
  echo "# $row"
  # fcitx5 would take over ibus's bus while ibus-daemon holds it.
  [ "$row" = fcitx5_zh_TW ] && [ -n "$ibus_started" ] && ibus exit >/dev/null 2>&1
  "$row"
done
finish
