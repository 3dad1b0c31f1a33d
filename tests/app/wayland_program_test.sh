#!/usr/bin/env bash
# The real program under a headless Wayland compositor (weston's headless backend) with Qt's
# Wayland plugin: its window comes up with the desktop file's name as app_id and "q5" as title,
# as the compositor's own protocol log shows, and SIGTERM ends it with 0.
# Usage: wayland_program_test.sh PATH/TO/bmi PATH/TO/ID.desktop
set -uo pipefail
bmi=$(readlink -f "$1")
app_id=$(basename "$2" .desktop)
. "$(dirname "$0")/testlib.sh"
log_has() {  # log_has PATTERN: waits up to 10 s for the compositor's log to show it
  local i
  for i in $(seq 200); do grep -qE "$1" "$work/weston.log" 2>/dev/null && return 0; sleep 0.05; done
  return 1
}

export XDG_RUNTIME_DIR=$work
weston --backend=headless-backend.so --socket=bmi-test --idle-time=0 \
  --logger-scopes=log,proto --log="$work/weston.log" >"$work/weston.out" 2>&1 &
pids+=($!)
for i in $(seq 200); do [ -S "$work/bmi-test" ] && break; sleep 0.05; done
check "weston's headless compositor is up" test -S "$work/bmi-test"

# No DISPLAY and no QT_QPA_PLATFORM: the program finds the compositor and picks Wayland itself.
env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=bmi-test "$bmi" >"$work/bmi.out" 2>&1 &
program=$!
pids+=("$program")

check "its top-level carries the app_id $app_id" \
  log_has "xdg_toplevel@[0-9]+\.set_app_id\(\"$app_id\"\)"
check "and the title q5" log_has 'xdg_toplevel@[0-9]+\.set_title\("q5"\)'
check "its window gets a picture" log_has 'wl_surface@[0-9]+\.attach\(wl_buffer@[0-9]+'
check "it is still running" kill -0 "$program"

kill -TERM "$program"
# A watchdog instead of polling: a process that has ended but not been reaped still answers
# kill -0.
# Its sleep goes with it, or it would hold the test's output open for the whole 30 s.
(sleep 30 && kill -KILL "$program" 2>/dev/null) >/dev/null 2>&1 &
watchdog=$!
wait "$program"
rc=$?
pkill -P "$watchdog" sleep 2>/dev/null
kill "$watchdog" 2>/dev/null
echo "# exit code $rc"
check "SIGTERM ends it with exit code 0" test "$rc" = 0
[ "$failed" -eq 0 ] || { echo "--- program:"; cat "$work/bmi.out"; echo "--- weston:"; tail -20 "$work/weston.out"; }
finish
