#!/usr/bin/env bash
# The real program with real input methods, each on a private session bus and X server (Xvfb,
# openbox), the program on the framework's own Qt module. One table, one row a framework and a
# locale:
# - ibus with New Zhuyin (ibus-libzhuyin) under zh_TW, starting on the US layout: Tab into
#   Edit1 turns libzhuyin on, and the Zhuyin keys type 中文; Tab to Edit2 leaves it on; a
#   composition in Edit6 left by Tab lands in the box, and the US layout is back.
# - ibus beside another program (a second copy under LANG=C, which never switches): the engine
#   the user set there is what it has again once this window loses the focus.
# - ibus where the desktop names GNOME (XDG_CURRENT_DESKTOP=GNOME): focus changes never switch
#   the engine.
# - fcitx5 with the group keyboard-us, chewing under zh_TW: no engine is named 新注音, so Chewing
#   stands for it: Tab into Edit1 turns it on, and typing there gives 中文; Ctrl+Space (which
#   must reach the input method and never click the focused button) turns it off; the next box
#   has it on again, and the radio item has keyboard-us.
# - fcitx5 with its own Zhuyin engine (fcitx5-zhuyin) in the group as well: it comes before
#   Chewing for a box named 新注音.
# - fcitx5 beside another program in Chewing: the other keeps Chewing after a visit to this
#   window, left by a window switch from a box and by Tab to the radio item just before.
# - ibus under en_US: focus changes never switch the engine.
# - ibus stopped (SIGSTOP) while the window is up, on the program's own connection (QT_IM_MODULE
#   unset): the window still answers, a press gives the result through boxes whose switches go
#   to the stopped daemon, the program ends at once, and once resumed ibus has the user's engine.
# - ibus stopped before the program starts and resumed with the focus in Edit1: Edit1 then has
#   New Zhuyin, as if ibus had answered at once, and the US layout is back after it.
# Usage: x11_input_method_test.sh PATH/TO/bmi
set -uo pipefail
bmi=$(readlink -f "$1")
. "$(dirname "$0")/x11lib.sh"
on_private_bus "$@"
start_x

# A home of its own: ibus-daemon writes its address under it, Qt's ibus module and the program
# read it there, and dconf keeps the user's settings there.
private_home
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
  typed_is() { typed=$(edit_text) && [ "$typed" = "$1" ]; }
  check "$row: the Zhuyin keys type 中文 into Edit1" eventually typed_is "中文"
  echo "# $row, Edit1: $typed"
}

start_program() {  # start_program VAR=VALUE...
  check "$row: the window maps" start_window "$bmi" "$@"
  w=$window
  sleep 0.5
}

# Another program: a copy of this one under a name of its own, as the frameworks tell programs
# apart by name.
start_beside() {  # start_beside VAR=VALUE...
  cp "$bmi" "$work/bmi-beside"
  local bmi="$work/bmi-beside"
  start_program "$@"
}

end_program() {
  check "$row: no box came up on the way" test -z "$(windows_titled bmi "$program_pid")"
  check "$row: the program ends with 0" end_window
}

# ibus: one daemon, its engine list the user's (preload-engines, in dconf).
ibus_started=
start_ibus() {
  [ -n "$ibus_started" ] && return 0
  gsettings set org.freedesktop.ibus.general preload-engines "['xkb:us::eng', 'libzhuyin']"
  ibus-daemon --panel=disable --xim=no --replace >"$work/ibus.log" 2>&1 &
  ibus_pid=$!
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

# The user turns New Zhuyin on in Edit1: Tab through the boxes to the radio item leaves it so.
zhuyin_stays_on() {
  ibus_engine_set libzhuyin
  check "$row: Tab to Edit2 leaves New Zhuyin on" test "$(engine_after_tab)" = libzhuyin
  xdotool key --delay 50 Tab Tab Tab Tab
  check "$row: Tab from Edit6 to the radio item still leaves it on" \
    test "$(engine_after_tab)" = libzhuyin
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
  # ㄓㄨㄥ with the first tone, still being composed (中 underlined), then Tab.
  xdotool key --delay 80 5 j slash space
  sleep 0.3
  xdotool key Tab
  check "$row: Tab from Edit6 to the radio item brings the US layout back" \
    eventually ibus_engine_is xkb:us::eng
  xdotool key shift+Tab
  eventually ibus_engine_is libzhuyin
  composed=$(edit_text)
  echo "# $row, Edit6 after Tab: $composed"
  check "$row: the composition left by Tab is in Edit6" test "$composed" = "中"
  end_program
}

# The user's engine in another program, a copy of this one that never switches (LANG=C), is
# what it has again after a visit to this window.
ibus_beside_another() {
  start_ibus
  ibus_engine_set xkb:us::eng
  start_beside QT_IM_MODULE=ibus LANG=C.UTF-8 LANGUAGE= LC_ALL=
  local other=$w other_pid=$program_pid
  start_program QT_IM_MODULE=ibus LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL=
  local own=$w
  xdotool key --delay 50 Tab Tab
  check "$row: Tab into Edit1 turns New Zhuyin on" eventually ibus_engine_is libzhuyin
  # Left, the other program has what it had: first the US layout, then the user's German one.
  local round had=xkb:us::eng
  for round in 1 2; do
    xdotool windowactivate "$other"
    eventually is_active "$other"
    check "$row, round $round: the other program has $had again" eventually ibus_engine_is "$had"
    check "$row, round $round: the user sets a German layout there" \
      eventually ibus_engine_set xkb:de::deu
    had=xkb:de::deu
    xdotool windowactivate "$own"
    eventually is_active "$own"
    check "$row, round $round: back in Edit1, New Zhuyin" eventually ibus_engine_is libzhuyin
  done
  xdotool windowactivate "$other"
  eventually is_active "$other"
  check "$row: and at the end the other program has $had again" eventually ibus_engine_is "$had"
  end_program
  program_pid=$other_pid
  end_program
}

# The desktop names GNOME, with no shell on the bus: nothing switches. (The shell itself, known
# by its name on the bus, is wayland_input_method_test.sh's.)
ibus_gnome() {
  start_ibus
  ibus_engine_set xkb:us::eng
  start_program QT_IM_MODULE=ibus LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL= XDG_CURRENT_DESKTOP=GNOME
  xdotool key --delay 50 Tab Tab
  sleep 0.5
  check "$row: Tab into Edit1 leaves the US layout on" ibus_engine_is xkb:us::eng
  zhuyin_stays_on
  end_program
  ibus_engine_set xkb:us::eng
}

ibus_en_US() {
  start_ibus
  ibus_engine_set xkb:us::eng
  start_program QT_IM_MODULE=ibus LANG=en_US.UTF-8 LANGUAGE= LC_ALL=
  to_edit1
  check "$row: Tab into Edit1 leaves the US layout on" test "$(ibus_engine)" = xkb:us::eng
  zhuyin_stays_on
  end_program
}

# Nothing may ask the stopped daemon anything: `ibus engine` would wait for it.
ibus_stopped() {
  start_ibus
  ibus_engine_set xkb:us::eng
  start_program -u QT_IM_MODULE LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL=
  xdotool key --delay 50 Tab Tab
  check "$row: Tab into Edit1 turns New Zhuyin on" eventually ibus_engine_is libzhuyin
  xdotool key --delay 50 shift+Tab shift+Tab
  check "$row: back on Button1, the US layout" eventually ibus_engine_is xkb:us::eng
  kill -STOP "$ibus_pid"
  # Through Edit6, Edit5 and Edit4 into Edit3, then Edit4 and Button1: each box's switch goes to
  # the stopped daemon.
  press_with 1.75 70
  xdotool key --delay 30 Tab Tab Tab Tab Tab Tab
  local result
  result=$(edit_text)
  echo "# $row, Edit5: $result"
  check "$row: ibus stopped, a press gives the result" test "$result" = "22.8571428571429"
  xdotool key --delay 30 Tab Tab Tab
  check "$row: ibus stopped, the program still answers and ends with 0" end_window
  kill -CONT "$ibus_pid"
  check "$row: resumed, ibus has the user's engine" eventually ibus_engine_is xkb:us::eng
  check "$row: and keeps it" holds_for_a_second ibus_engine_is xkb:us::eng
}

ibus_late() {
  start_ibus
  ibus_engine_set xkb:us::eng
  kill -STOP "$ibus_pid"
  start_program -u QT_IM_MODULE LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL=
  xdotool key --delay 50 Tab Tab
  check "$row: with ibus stopped, the window answers in Edit1" test "$(edit_text)" = Edit1
  kill -CONT "$ibus_pid"
  check "$row: resumed, Edit1 has New Zhuyin" eventually ibus_engine_is libzhuyin
  xdotool key --delay 50 shift+Tab shift+Tab
  check "$row: and Button1 the US layout again" eventually ibus_engine_is xkb:us::eng
  end_program
}

# The program ended, by its window's close and by a signal, while Edit1 has New Zhuyin on: the
# user's engine is every program's, and is theirs again once the program has gone.
ibus_ended_in_edit1() {
  start_ibus
  local how
  for how in close TERM; do
    ibus_engine_set xkb:us::eng
    start_program -u QT_IM_MODULE LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL=
    xdotool key --delay 50 Tab Tab
    check "$row: Tab into Edit1 turns New Zhuyin on ($how)" eventually ibus_engine_is libzhuyin
    check "$row: ended by $how in Edit1, with 0" end_window "$how"
    check "$row: ended by $how, ibus has the user's engine again" \
      eventually ibus_engine_is xkb:us::eng
  done
}

# fcitx5: one group with the US keyboard and Chewing; Ctrl+Space switches between them.
fcitx5_started=
start_fcitx5() {
  [ -n "$fcitx5_started" ] && return 0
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
  # fcitx5 would take over ibus's bus while ibus-daemon holds it.
  [ -n "$ibus_started" ] && ibus exit >/dev/null 2>&1
  LANG=zh_TW.UTF-8 fcitx5 --disable=wayland,waylandim,kimpanel,notificationitem,notifications,spell,emoji,ibusfrontend \
    >"$work/fcitx5.log" 2>&1 &
  pids+=($!)
  check "fcitx5 runs on the session bus" eventually fcitx5_ready
  fcitx5_started=1
}

fcitx5_zh_TW() {
  start_fcitx5
  start_program QT_IM_MODULE=fcitx LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL=
  to_edit1
  check "$row: Tab into Edit1 turns Chewing on, standing for 新注音" \
    eventually fcitx5_is 2:chewing
  type_zhongwen
  xdotool key ctrl+space
  check "$row: Ctrl+Space in Edit1 turns Chewing off" eventually fcitx5_state_is 1
  xdotool key Tab
  check "$row: Tab to Edit2 turns Chewing on again" eventually fcitx5_state_is 2
  xdotool key --delay 50 Tab Tab Tab Tab Tab
  check "$row: Tab from Edit6 to the radio item turns keyboard-us on" \
    eventually fcitx5_current_is keyboard-us
  end_program
}

# The group gains fcitx5's Zhuyin engine, after Chewing: a box named 新注音 takes it first.
fcitx5_zhuyin() {
  start_fcitx5
  check "$row: fcitx5 takes Zhuyin into the group" gdbus call --session --dest org.fcitx.Fcitx5 \
    --object-path /controller --method org.fcitx.Fcitx.Controller1.SetInputMethodGroupInfo \
    Default us "[('keyboard-us', ''), ('chewing', ''), ('zhuyin', '')]"
  start_program QT_IM_MODULE=fcitx LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL=
  xdotool key --delay 50 Tab Tab
  check "$row: Tab into Edit1 turns Zhuyin on" eventually fcitx5_is 2:zhuyin
  xdotool key --delay 50 shift+Tab
  check "$row: and the button before it has keyboard-us" eventually fcitx5_current_is keyboard-us
  end_program
}

# Another program in Chewing, a copy of this one that never switches (LANG=C): it keeps Chewing
# after a visit to this window, left by a window switch from a box, and by one just after Tab to
# the radio item, where this window turns keyboard-us on.
fcitx5_beside_another() {
  start_fcitx5
  start_beside QT_IM_MODULE=fcitx LANG=C.UTF-8 LANGUAGE= LC_ALL=
  local other=$w other_pid=$program_pid
  xdotool key --delay 50 Tab Tab
  xdotool key ctrl+space
  check "$row: Ctrl+Space in the other program's Edit1 turns Chewing on" \
    eventually fcitx5_state_is 2
  start_program QT_IM_MODULE=fcitx LANG=zh_TW.UTF-8 LANGUAGE= LC_ALL=
  local own=$w round how
  xdotool key --delay 50 Tab Tab
  for round in 1 2 3; do
    for how in "window switch" Tab; do
      xdotool windowactivate "$own"
      eventually is_active "$own"
      # Back into Edit1 from the button before it, where the last round's Tab left the focus.
      [ "$how" = "window switch" ] && [ "$round" -gt 1 ] && xdotool key Tab
      check "$row, round $round: Edit1 of this window has the focus, and Chewing" \
        eventually fcitx5_focused_is bmi 2:chewing
      [ "$how" = Tab ] && xdotool key shift+Tab
      xdotool windowactivate "$other"
      eventually is_active "$other"
      check "$row, round $round, left by $how: the other program keeps Chewing" \
        holds_for_a_second fcitx5_is 2:chewing
    done
  done
  end_program
  program_pid=$other_pid
  end_program
}
# True when the command is true now and at every look for a second: a switch sent late has had
# its time to arrive.
holds_for_a_second() {
  local i
  for i in $(seq 10); do "$@" || return 1; sleep 0.1; done
}
# On the bus once it owns its name; asked with fcitx5-remote before, the bus would start a second
# fcitx5 of its own. fcitx5-remote then says 1 (inactive) or 2 (active).
fcitx5_ready() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
}
fcitx5_state() { fcitx5-remote 2>/dev/null; }
fcitx5_current() { fcitx5-remote -n 2>/dev/null; }
# fcitx5_focused_is PROGRAM STATE:IM: fcitx5's focused input context is PROGRAM's, in that state.
fcitx5_focused_is() {
  grep -q "program:$1 .*focus:1" <<<"$(dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 \
    /controller org.fcitx.Fcitx.Controller1.DebugInfo 2>/dev/null)" && fcitx5_is "$2"
}
fcitx5_current_is() { [ "$(fcitx5_current)" = "$1" ]; }
fcitx5_state_is() { [ "$(fcitx5_state)" = "$1" ]; }
fcitx5_is() { [ "$(fcitx5_state):$(fcitx5_current)" = "$1" ]; }  # fcitx5_is STATE:IM

# row: a framework, a locale, a desktop; the ibus rows before the fcitx5 ones
for row in ${ROWS:-ibus_zh_TW ibus_beside_another ibus_gnome ibus_en_US ibus_stopped ibus_late ibus_ended_in_edit1 fcitx5_zh_TW fcitx5_beside_another fcitx5_zhuyin}; do
  echo "# $row"
  "$row"
done
finish
