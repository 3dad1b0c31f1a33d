#!/usr/bin/env bash
# Times the program from exec to its first painted frame, and takes its resident memory once it
# has started, against a minimal Qt 6 window built in the same tree; the two run interleaved on
# one private Xvfb, alternating the order. The main window alone in a plain QApplication runs
# with them, to tell the shell's cost from the window's. Then the program's idle processor time.
# Goal: at most 1.15 times the minimal window on both.
# Usage: bench/startup/startup_bench.sh [RUNS] [BUILD_DIR]
#   BUILD_DIR (default build/bench) is configured as a Release build with BMI_BENCH=ON and built
#   when needed.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-20}
build=${2:-$top/build/bench}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBMI_BENCH=ON -DBMI_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target bmi minimal_qt_window bare_form first_frame_probe >/dev/null
bmi="$build/app/bmi"
minimal="$build/bench/startup/minimal_qt_window"
bare="$build/bench/startup/bare_form"
probe="$build/bench/startup/first_frame_probe.so"

work=$(mktemp -d)
chmod 700 "$work"
xvfb_pid=
cleanup() {
  [ -n "${spy_pid:-}" ] && kill "$spy_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")" XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb
# A desktop always has other clients connected. Without one, the X server resets itself each
# time its last client goes, and the next client to connect waits for that.
xprop -root -spy >/dev/null 2>&1 &
spy_pid=$!

# One start: prints "milliseconds-to-first-frame resident-KiB".
one_start() {
  local exe=$1 frame="$work/frame" t0 t1 pid rss
  rm -f "$frame"
  t0=$(date +%s%N)
  FIRST_FRAME_FILE=$frame LD_PRELOAD=$probe "$exe" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 2000); do [ -s "$frame" ] && break; sleep 0.005; done
  t1=$(cat "$frame")
  sleep 0.5  # settled after start
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  echo "$(((t1 - t0) / 1000)) $rss"
}

: >"$work/bmi.txt"
: >"$work/minimal.txt"
: >"$work/bare.txt"
one_start "$bmi" >/dev/null  # warm the file cache for all three
one_start "$minimal" >/dev/null
one_start "$bare" >/dev/null
for i in $(seq "$runs"); do
  if [ $((i % 2)) -eq 1 ]; then
    one_start "$bmi" >>"$work/bmi.txt"
    one_start "$minimal" >>"$work/minimal.txt"
    one_start "$bare" >>"$work/bare.txt"
  else
    one_start "$bare" >>"$work/bare.txt"
    one_start "$minimal" >>"$work/minimal.txt"
    one_start "$bmi" >>"$work/bmi.txt"
  fi
done

median() {  # median COLUMN FILE
  sort -n -k"$1","$1" "$2" | awk -v c="$1" '{v[NR] = $c} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
b_time=$(median 1 "$work/bmi.txt")
m_time=$(median 1 "$work/minimal.txt")
f_time=$(median 1 "$work/bare.txt")
b_rss=$(median 2 "$work/bmi.txt")
m_rss=$(median 2 "$work/minimal.txt")
f_rss=$(median 2 "$work/bare.txt")
awk -v runs="$runs" -v bt="$b_time" -v mt="$m_time" -v ft="$f_time" -v br="$b_rss" -v mr="$m_rss" \
  -v fr="$f_rss" 'BEGIN {
  printf "%-34s %14s %14s\n", "median of " runs " runs", "first frame", "resident"
  printf "%-34s %11.1f ms %10.1f MiB\n", "bmi", bt / 1000, br / 1024
  printf "%-34s %11.1f ms %10.1f MiB\n", "minimal Qt window", mt / 1000, mr / 1024
  printf "%-34s %11.1f ms %10.1f MiB\n", "TForm1 in a plain QApplication", ft / 1000, fr / 1024
  printf "%-34s %13.3fx %13.3fx   (goal <= 1.15x)\n", "bmi / minimal window", bt / mt, br / mr
  printf "%-34s %13.3fx %13.3fx\n", "bmi / TForm1 alone (the shell)", bt / ft, br / fr
}'

# Idle: the program, started and left alone, for 10 s.
"$bmi" >/dev/null 2>&1 &
pid=$!
sleep 2
before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 10
after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
kill -TERM "$pid"
wait "$pid" || true
echo "idle for 10 s: $((after - before)) clock ticks of processor time (one tick = 1/$(getconf CLK_TCK) s)"
