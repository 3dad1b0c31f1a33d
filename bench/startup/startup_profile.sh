#!/usr/bin/env bash
# Counts the instructions of one start up to its first frame with callgrind, which counts the
# same on a loaded machine, in the benchmark's setting: a private Xvfb under a private session
# bus, empty settings and caches. The count ends where the program's first frame has gone to
# the X server (after Qt's first painting and flushing of a window's widgets); all threads are counted
# together. The output file is for callgrind_annotate (--inclusive=yes names the costs).
# Usage: bench/startup/startup_profile.sh OUTPUT PROGRAM [ARGUMENT...]
#   Environment: VAR=VALUE pairs before the script set the program's environment as usual.
set -euo pipefail

if [ -z "${BMI_STARTUP_PROFILE_BUS:-}" ]; then
  export BMI_STARTUP_PROFILE_BUS=1
  exec 3>&1 4>&2 dbus-run-session -- "$0" "$@" >/dev/null 2>&1
fi
exec 1>&3 2>&4 3>&- 4>&-
[ $# -ge 2 ] || {
  echo "usage: startup_profile.sh OUTPUT PROGRAM [ARGUMENT...]" >&2
  exit 2
}
output=$1
shift

work=$(mktemp -d)
chmod 700 "$work"
xvfb_pid=
spy_pid=
# shellcheck disable=SC2317  # called by the trap
cleanup() {
  [ -n "$spy_pid" ] && kill "$spy_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
unset WAYLAND_DISPLAY
display=$(head -1 "$work/display")
export DISPLAY=":$display" XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb
mkdir -p "$work/config" "$work/data" "$work/cache" "$work/state"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
  XDG_STATE_HOME=$work/state
xprop -root -spy >/dev/null 2>&1 &
spy_pid=$!

# One start to fill the file cache and the bus's services, as the benchmark's first round.
timeout 20 "$@" >/dev/null 2>&1 &
sleep 3
kill -TERM $! 2>/dev/null || true
wait $! 2>/dev/null || true

# The first dump is the start up to its first frame; the program is ended once it is written.
valgrind --tool=callgrind --callgrind-out-file="$work/out.%p" \
  --dump-after='QWidgetRepaintManager::paintAndFlush*' "$@" >"$work/valgrind.log" 2>&1 &
pid=$!
for _ in $(seq 1200); do
  compgen -G "$work/out.*.1" >/dev/null && break
  sleep 0.1
done
sleep 1
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
first=$(compgen -G "$work/out.*.1" | head -1) || {
  echo "startup_profile: no first frame in 120 s" >&2
  cat "$work/valgrind.log" >&2
  exit 1
}
cp "$first" "$output"
echo "$output: $(grep -m1 '^summary:' "$output" | cut -d' ' -f2) instructions to the first frame"
