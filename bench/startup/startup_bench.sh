#!/usr/bin/env bash
# Times the program from exec to its settled first frame, and takes its resident memory then,
# against:
# - bare_form, its main window built by hand in plain Qt: what the program costs beyond it is
#   what its own code costs. Goal: first frame and resident memory at most 1.1 times bare_form's.
# - an empty Qt window of the same size, the toolkit's floor, for reference only;
# - the desktop calculators a user would pick instead, where installed (galculator, SpeedCrunch,
#   KCalc, Qalculate!). Goal: the program's first frame before every one of theirs.
# All run on one private Xvfb under one session bus, as a desktop has both, taking turns start
# by start, each round in a turned order, so that a busy machine slows them all alike. Each start
# is timed by first_frame_probe the same way whatever the toolkit: the first frame is the last
# drawing into the new top-level window before 300 ms without any. Then the program's idle
# processor time. Figures are medians, and the goal against bare_form is the median of the
# ratios within each round; exits 1 when a goal measured is not met.
# Usage: bench/startup/startup_bench.sh [RUNS] [BUILD_DIR]
#   RUNS defaults to 20. BUILD_DIR (default build/bench) is configured as a Release build with
#   BMI_BENCH=ON and built when needed. The calculators are Debian's packages galculator,
#   speedcrunch, kcalc and qalculate-gtk.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)

# Without a session bus each Qt or GTK start pays for looking for one, and libdbus may launch a
# bus of its own per display that outlives the run. The bus and the services it starts write on
# its standard output and error; the script's own output keeps them.
if [ -z "${BMI_STARTUP_BENCH_BUS:-}" ]; then
  if ! command -v dbus-run-session >/dev/null; then
    echo "startup_bench: needs dbus-run-session (package dbus)" >&2
    exit 1
  fi
  export BMI_STARTUP_BENCH_BUS=1
  exec 3>&1 4>&2 dbus-run-session -- "$0" "$@" >/dev/null 2>&1
fi
exec 1>&3 2>&4 3>&- 4>&-

runs=${1:-20}
build=${2:-$top/build/bench}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBMI_BENCH=ON -DBMI_TESTS=OFF >/dev/null
fi
if ! log=$(cmake --build "$build" -j2 --target bmi minimal_qt_window bare_form first_frame_probe 2>&1); then
  echo "$log" >&2
  exit 1
fi
probe="$build/bench/startup/first_frame_probe"

# The runners: a name, a role (goal, yardstick, reference or rival) and a command.
names=(bmi "bare_form (by hand)" "empty Qt window")
roles=(goal yardstick reference)
commands=("$build/app/bmi" "$build/bench/startup/bare_form" "$build/bench/startup/minimal_qt_window")
missing=()
for rival in galculator:galculator SpeedCrunch:speedcrunch KCalc:kcalc Qalculate!:qalculate-gtk; do
  if command -v "${rival#*:}" >/dev/null; then
    names+=("${rival%%:*}")
    roles+=(rival)
    commands+=("$(command -v "${rival#*:}")")
  else
    missing+=("${rival%%:*}")
  fi
done
n=${#names[@]}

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
export DISPLAY=":$display" XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb GDK_BACKEND=x11
# The calculators keep settings and caches; these start empty and are filled by the first
# round, which is not counted, and the user's own are left alone.
mkdir -p "$work/config" "$work/data" "$work/cache" "$work/state"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
  XDG_STATE_HOME=$work/state
# A desktop always has other clients connected. Without one, the X server resets itself each
# time its last client goes, and the next client to connect waits for that.
xprop -root -spy >/dev/null 2>&1 &
spy_pid=$!

# Start $2 of runner $1, its line appended to its file: the round, then mapped, first drawing,
# first frame (microseconds from exec), resident KiB and processor time (microseconds, all its
# threads, by then). A failed start is counted, not timed.
one_start() {
  local line
  if line=$("$probe" "${commands[$1]}" 2>>"$work/failures.txt"); then
    echo "$2 $line" >>"$work/$1.txt"
  else
    echo "$1" >>"$work/failed.txt"
  fi
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$work/failures.txt"
: >"$work/failed.txt"
for k in $(seq 0 $((n - 1))); do one_start "$k" 0; done  # the file cache, the buses' services
for k in $(seq 0 $((n - 1))); do : >"$work/$k.txt"; done
: >"$work/failed.txt"
: >"$work/failures.txt"
for i in $(seq "$runs"); do
  for j in $(seq 0 $((n - 1))); do one_start $(((i + j) % n)) "$i"; done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median() {  # median COLUMN FILE
  sort -g -k"$1","$1" "$2" | awk -v c="$1" '{v[NR] = $c}
    END {if (NR == 0) print "nan"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
# The load changes over a run, and runners started one after the other in a round see much the
# same load: the median over rounds of a ratio within each round drifts less than a ratio of
# the medians.
ratios() {  # ratios COLUMN RUNNER OTHER: RUNNER's figure over OTHER's, a line per round
  awk -v c="$1" 'NR == FNR {b[$1] = $c; next} ($1 in b) && b[$1] > 0 {print $c / b[$1]}' \
    "$work/$3.txt" "$work/$2.txt"
}
: >"$work/table.txt"
for k in $(seq 0 $((n - 1))); do
  # Last: the rounds in which the program's first frame came first, of the rounds both have.
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "${names[$k]}" "${roles[$k]}" \
    "$(median 2 "$work/$k.txt")" "$(median 4 "$work/$k.txt")" "$(median 5 "$work/$k.txt")" \
    "$(median 6 "$work/$k.txt")" "$(grep -cx "$k" "$work/failed.txt" || true)" \
    "$(ratios 4 0 "$k" | awk '$1 < 1' | wc -l)" "$(ratios 4 0 "$k" | wc -l)" >>"$work/table.txt"
done
paired_frame=$(ratios 4 0 1 | median 1 -)
paired_resident=$(ratios 5 0 1 | median 1 -)
paired_processor=$(ratios 6 0 1 | median 1 -)

echo "load average before and after: $load_before / $load_after"
status=0
awk -F'\t' -v runs="$runs" -v missing="${missing[*]:-}" -v tf="$paired_frame" \
  -v tr="$paired_resident" -v tc="$paired_processor" '
  {name[NR] = $1; role[NR] = $2; mapped[NR] = $3; frame[NR] = $4; rss[NR] = $5; cpu[NR] = $6
   bad[NR] = $7; wins[NR] = $8; rounds[NR] = $9; if ($2 == "goal") g = NR; if ($2 == "yardstick") y = NR}
  END {
    printf "%-24s %10s %12s %11s %10s %8s %10s %7s\n", "median of " runs " runs", "mapped",
      "first frame", "resident", "processor", "frame/y", "resident/y", "failed"
    for (i = 1; i <= NR; i++)
      printf "%-24s %7.1f ms %9.1f ms %7.1f MiB %7.1f ms %7.3fx %9.3fx %7d\n", name[i],
        mapped[i] / 1000, frame[i] / 1000, rss[i] / 1024, cpu[i] / 1000, frame[i] / frame[y],
        rss[i] / rss[y], bad[i]
    printf "y: %s. First frame: the last drawing before 300 ms without any; processor: time\n", name[y]
    print "on a processor of all its threads by then, which a busy machine stretches less."
    failed = 0
    verdict = (tf <= 1.1 && tr <= 1.1) ? "met" : "NOT met"
    if (verdict != "met") failed = 1
    printf "goal: %s at most 1.1x %s, the median of the ratios within each round: first frame\n",
      name[g], name[y]
    printf "  %.3fx, resident %.3fx (processor %.3fx): %s\n", tf, tr, tc, verdict
    rivals = 0; beaten = 0; detail = ""
    for (i = 1; i <= NR; i++) {
      if (role[i] != "rival") continue
      rivals++
      if (frame[g] < frame[i]) beaten++; else failed = 1
      detail = detail sprintf("  %-12s %7.1f ms, %s %.3fx of it, first in %d of %d rounds\n",
        name[i], frame[i] / 1000, name[g], frame[g] / frame[i], wins[i], rounds[i])
    }
    if (rivals == 0) {
      print "goal: first frame before every other calculator: not shown, none is installed"
    } else {
      printf "goal: first frame (median) before every other calculator: %s, before %d of %d\n",
        (beaten == rivals) ? "met" : "NOT met", beaten, rivals
      printf "%s", detail
    }
    if (missing != "") print "not installed, not measured: " missing
    exit failed
  }' "$work/table.txt" || status=$?
if [ -s "$work/failures.txt" ]; then
  echo "failed starts:"
  sort "$work/failures.txt" | uniq -c
fi

# Idle: the program, started and left alone, for 10 s.
"${commands[0]}" >/dev/null 2>&1 &
pid=$!
sleep 2
before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 10
after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
kill -TERM "$pid"
wait "$pid" || true
echo "idle for 10 s: $((after - before)) clock ticks of processor time (one tick = 1/$(getconf CLK_TCK) s)"
exit "$status"
