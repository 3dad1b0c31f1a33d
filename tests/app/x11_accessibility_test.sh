#!/usr/bin/env bash
# What a screen reader learns of the real program through AT-SPI (x11_accessibility_check.py,
# with pyatspi): the attribute runs of the boxes, the language of the Chinese texts, the error
# box's text. On a private session bus with its own accessibility bus, X server (Xvfb,
# openbox), under an English and a Traditional Chinese desktop.
# Usage: x11_accessibility_test.sh PATH/TO/bmi
set -uo pipefail
bmi=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
. "$here/x11lib.sh"
on_private_bus "$@"
start_x
compile_locales en_US zh_TW
# The accessibility bus keeps its socket under the runtime folder (else under the home): one of
# its own, beside other tests'.
private_home

# The accessibility bus, started as on a desktop: the session bus starts at-spi-bus-launcher
# for the first one who asks for its address, and the bus then starts the registry.
a11y_bus_address() {
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress 2>/dev/null
}
a11y_bus_up() { a11y_bus_address >/dev/null; }
check "the session bus starts the accessibility bus" eventually a11y_bus_up
echo "# the accessibility bus: $(a11y_bus_address)"

for lang in en_US zh_TW; do
  check "$lang: the window maps" \
    start_window "$bmi" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=$lang.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES=
  # pyatspi is Debian's, for Debian's own Python.
  if /usr/bin/python3 "$here/x11_accessibility_check.py" "$lang"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    describe_windows "$program_pid"
  fi
  check "$lang: the program ends on SIGTERM with 0" end_window
done
finish
