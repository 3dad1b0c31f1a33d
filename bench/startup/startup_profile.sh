#!/usr/bin/env bash
# Counts the instructions of one start up to its first frame with callgrind, which counts the
# same on a loaded machine, in the benchmark's setting (private_desktop.sh): a private Xvfb under
# a private session bus, empty settings and caches, C.UTF-8; with --zh_TW-ibus under zh_TW with
# ibus running, as the benchmark's second run. The count ends where the program's first frame
# has gone to the X server (after Qt's first painting and flushing of a window's widgets); all
# threads are counted together. The output file is for callgrind_annotate (--inclusive=yes
# names the costs).
# Usage: bench/startup/startup_profile.sh [--zh_TW-ibus] OUTPUT PROGRAM [ARGUMENT...]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)

if [ -z "${BMI_STARTUP_PROFILE_BUS:-}" ]; then
  export BMI_STARTUP_PROFILE_BUS=1
  exec 3>&1 4>&2 dbus-run-session -- "$0" "$@" >/dev/null 2>&1
fi
exec 1>&3 2>&4 3>&- 4>&-
zh_TW=
if [ "${1:-}" = --zh_TW-ibus ]; then
  zh_TW=1
  shift
fi
[ $# -ge 2 ] || {
  echo "usage: startup_profile.sh [--zh_TW-ibus] OUTPUT PROGRAM [ARGUMENT...]" >&2
  exit 2
}
output=$1
shift

# shellcheck source=bench/startup/private_desktop.sh
. "$top/bench/startup/private_desktop.sh"
enter_private_desktop
export LANG=C.UTF-8
unset LANGUAGE LC_ALL QT_IM_MODULE GTK_IM_MODULE XMODIFIERS
if [ -n "$zh_TW" ]; then start_ibus_zh_TW "$work" >&2 || exit 1; fi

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
