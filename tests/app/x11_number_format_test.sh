#!/usr/bin/env bash
# The number format changed while the real program runs, as each desktop changes it: GNOME's
# Formats region in GSettings (dconf on a private session bus), and KDE Plasma's
# plasma-localerc, replaced by a rename as Plasma does. Each change must reach the next press
# without a restart: 1,75 and 70 give 22,8571428571429 under a comma, 1.75 and 70 give
# 22.8571428571429 under a point, and the other text brings up the error box. What takes the
# place of plasma-localerc without being a configuration file of sane size is no setting, and
# never stops the window or brings up a box.
# Usage: x11_number_format_test.sh PATH/TO/bmi
set -uo pipefail
bmi=$(readlink -f "$1")
. "$(dirname "$0")/x11lib.sh"
on_private_bus "$@"
start_x

# The locales, compiled into a folder of the test's own: en_US for the start, de_DE (","),
# ps_AF (two bytes, "٫").
compile_locales en_US de_DE ps_AF
check "the locales are compiled" test -e "$LOCPATH/de_DE.UTF-8/LC_NUMERIC" -a \
  -e "$LOCPATH/ps_AF.UTF-8/LC_NUMERIC" -a -e "$LOCPATH/en_US.UTF-8/LC_NUMERIC"
# A locale that failed to load would give "." too.
check "ps_AF's decimal symbol is the two-byte ٫" \
  test "$(LC_ALL=ps_AF.UTF-8 locale decimal_point 2>/dev/null)" = "٫"
# GNOME's region (dconf) and plasma-localerc are the test's own.
private_home
export LANG=en_US.UTF-8
unset LC_ALL LC_NUMERIC LC_MESSAGES LANGUAGE
plasma_file="$XDG_CONFIG_HOME/plasma-localerc"

# What the window gives for HEIGHT and 70: the text of Edit5, or "box: TEXT" when the error box
# came up (answered with Esc). From Button1 back to Button1.
result_for() {
  press_with "$1" 70
  sleep 0.3
  if [ -n "$(windows_titled bmi "$program_pid")" ]; then
    echo "box: $(box_text)"
    xdotool key Escape
    no_window_named bmi "$program_pid" >/dev/null
    return
  fi
  xdotool key --delay 30 Tab Tab Tab Tab Tab Tab
  edit_text
  xdotool key --delay 30 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
}

# The symbol SYMBOL is in use: its height gives its BMI text. A notice takes about 100 ms, so a
# few tries.
symbol_is() {  # symbol_is SYMBOL
  local height=1.75 expected=22.8571428571429 got i
  [ "$1" = , ] && height=1,75 expected=22,8571428571429
  for i in 1 2 3 4 5; do
    got=$(result_for "$height")
    [ "$got" = "$expected" ] && return 0
    sleep 0.4
  done
  echo "# $height, 70 gave: $got"
  return 1
}

# Plasma writes a new file and renames it over the old one.
write_plasma() {  # write_plasma LINES...: a [Formats] group with these lines
  printf '[Formats]\n' >"$plasma_file.new"
  printf '%s\n' "$@" >>"$plasma_file.new"
  [ -d "$plasma_file" ] && rmdir "$plasma_file"
  mv -T "$plasma_file.new" "$plasma_file"
}

# What is no configuration file renamed into the file's place: a FIFO nobody writes, a link to
# /dev/zero, a folder (which cannot be renamed over a file: the file goes first), and a 50 MB
# file whose first lines name a comma. Each counts as no setting.
plasma_odd() {  # plasma_odd fifo|zero|folder|large
  local odd="$plasma_file.odd"
  case $1 in
    fifo) mkfifo "$odd" ;;
    zero) ln -s /dev/zero "$odd" ;;
    folder) mkdir "$odd" && rm -f "$plasma_file" ;;
    large) { printf '[Formats]\nLC_NUMERIC=de_DE.UTF-8\n'; head -c 50M /dev/zero | tr '\0' '#'; } >"$odd" ;;
  esac
  mv -T "$odd" "$plasma_file"
}

# desktop | what changes | the symbol then in use
table=(
  "gnome|start|."
  "gnome|gsettings set org.gnome.system.locale region de_DE.UTF-8|,"
  "gnome|gsettings set org.gnome.system.locale region ps_AF.UTF-8|."
  "gnome|gsettings set org.gnome.system.locale region de_DE.UTF-8|,"
  "gnome|gsettings set org.gnome.system.locale region xx_NOWHERE.UTF-8|."
  "gnome|gsettings set org.gnome.system.locale region de_DE.UTF-8|,"
  "gnome|gsettings reset org.gnome.system.locale region|."
  "kde|start|."
  "kde|write_plasma LC_NUMERIC=de_DE.UTF-8|,"
  "kde|write_plasma LC_NUMERIC=ps_AF.UTF-8 LANG=de_DE.UTF-8|."
  "kde|write_plasma LANG=de_DE.UTF-8|,"
  "kde|rm $plasma_file|."
  "kde|write_plasma LANG=de_DE.UTF-8|,"
  # On KDE, GNOME's region is not KDE's setting: no change.
  "kde|gsettings set org.gnome.system.locale region en_US.UTF-8|,"
  "kde|plasma_odd fifo|."
  "kde|write_plasma LANG=de_DE.UTF-8|,"
  "kde|plasma_odd zero|."
  "kde|write_plasma LANG=de_DE.UTF-8|,"
  "kde|plasma_odd folder|."
  "kde|write_plasma LANG=de_DE.UTF-8|,"
  "kde|plasma_odd large|."
  "kde:fifo|start|."
  "kde:zero|start|."
  "kde:folder|start|."
)

end_program() {
  check "$desktop: the program ends with 0" end_window
  check "$desktop: and it printed nothing" test ! -s "$work/out"
  sed 's/^/# /' "$work/out"
}

desktop=
for row in "${table[@]}"; do
  IFS='|' read -r row_desktop action symbol <<<"$row"
  if [ "$row_desktop" != "$desktop" ]; then
    [ -n "$desktop" ] && end_program
    desktop=$row_desktop
    gsettings reset org.gnome.system.locale region
    rm -rf "$plasma_file"
    if [[ $desktop == kde* ]]; then
      # kde:KIND starts with such a thing in the file's place.
      [ "$desktop" != kde ] && plasma_odd "${desktop#kde:}"
      check "$desktop: the window maps" start_window "$bmi" XDG_CURRENT_DESKTOP=KDE
    else
      check "$desktop: the window maps" start_window "$bmi" XDG_CURRENT_DESKTOP=GNOME
    fi
    sleep 0.3
  fi
  [ "$action" != start ] && eval "$action"
  # A non-change must have had its time to arrive.
  sleep 0.3
  check "$desktop: $action: '$symbol'" symbol_is "$symbol"
done
end_program
finish
