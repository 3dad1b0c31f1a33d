#!/usr/bin/env bash
# Times the program from exec to its settled first frame, and takes its resident memory then and
# a second after it, when what it starts after its first frame is up too, against:
# - bare_form, its main window built by hand in plain Qt: what the program costs beyond it is
#   what its own code costs. Goal: the program's first frame at most 0.95 times bare_form's, and
#   its resident memory a second after the first frame at most 1.05 times bare_form's then.
# - an empty Qt window of the same size, the toolkit's floor, for reference only;
# - the desktop calculators a user would pick instead, where installed (galculator, SpeedCrunch,
#   KCalc, Qalculate!). Goal: the program's first frame before every one of theirs.
# All run on one private Xvfb under one session bus, as a desktop has both, taking turns start
# by start, each round in a turned order, so that a busy machine slows them all alike. Each start
# is timed by first_frame_probe the same way whatever the toolkit: the first frame is the last
# drawing into the new top-level window before 300 ms without any. Then the program's processor
# time. Figures are medians, and the goals against bare_form are the medians of the ratios within
# each round. Twice: in the C.UTF-8 locale with no input method, then under zh_TW with ibus
# running (New Zhuyin among its engines), where every Qt program connects to ibus as it starts.
# Exits 1 when a goal measured is not met in either.
# Usage: bench/startup/startup_bench.sh [RUNS] [BUILD_DIR]
#   RUNS defaults to 20. BUILD_DIR (default build/bench) is configured as a Release build with
#   BMI_BENCH=ON and built when needed. The calculators are Debian's packages galculator,
#   speedcrunch, kcalc and qalculate-gtk; the second run needs ibus and ibus-libzhuyin.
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

# shellcheck source=bench/startup/private_desktop.sh
. "$top/bench/startup/private_desktop.sh"
# The calculators keep settings and caches; these start empty and are filled by the first
# round, which is not counted, and the user's own are left alone.
enter_private_desktop

# Start $2 of runner $1, its line appended to its file in $set: the round, then mapped, first
# drawing, first frame (microseconds from exec), resident KiB and processor time (microseconds,
# all its threads, by then), resident KiB a second after the first frame. A failed start is
# counted, not timed.
one_start() {
  local line
  if line=$("$probe" "${commands[$1]}" 2>>"$set/failures.txt"); then
    echo "$2 $line" >>"$set/$1.txt"
  else
    echo "$1" >>"$set/failed.txt"
  fi
}

median() {  # median COLUMN FILE
  sort -g -k"$1","$1" "$2" | awk -v c="$1" '{v[NR] = $c}
    END {if (NR == 0) print "nan"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
# The load changes over a run, and runners started one after the other in a round see much the
# same load: the median over rounds of a ratio within each round drifts less than a ratio of
# the medians.
ratios() {  # ratios COLUMN RUNNER OTHER: RUNNER's figure over OTHER's, a line per round
  awk -v c="$1" 'NR == FNR {b[$1] = $c; next} ($1 in b) && b[$1] > 0 {print $c / b[$1]}' \
    "$set/$3.txt" "$set/$2.txt"
}

# Runs the rounds in the environment as it is and prints their table and goals under the title
# $1; returns 1 when a goal measured is not met.
measure() {
  set=$work/$2
  mkdir -p "$set"
  local load_before load_after i j k
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  : >"$set/failures.txt"
  : >"$set/failed.txt"
  for k in $(seq 0 $((n - 1))); do one_start "$k" 0; done  # the file cache, the buses' services
  for k in $(seq 0 $((n - 1))); do : >"$set/$k.txt"; done
  : >"$set/failed.txt"
  : >"$set/failures.txt"
  for i in $(seq "$runs"); do
    for j in $(seq 0 $((n - 1))); do one_start $(((i + j) % n)) "$i"; done
  done
  load_after=$(cut -d' ' -f1-3 /proc/loadavg)

  : >"$set/table.txt"
  for k in $(seq 0 $((n - 1))); do
    # Last: the rounds in which the program's first frame came first, of the rounds both have.
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "${names[$k]}" "${roles[$k]}" \
      "$(median 2 "$set/$k.txt")" "$(median 4 "$set/$k.txt")" "$(median 5 "$set/$k.txt")" \
      "$(median 7 "$set/$k.txt")" "$(median 6 "$set/$k.txt")" \
      "$(grep -cx "$k" "$set/failed.txt" || true)" \
      "$(ratios 4 0 "$k" | awk '$1 < 1' | wc -l)" "$(ratios 4 0 "$k" | wc -l)" >>"$set/table.txt"
  done

  echo
  echo "== $1"
  echo "load average before and after: $load_before / $load_after"
  local status=0
  awk -F'\t' -v runs="$runs" -v missing="${missing[*]:-}" -v tf="$(ratios 4 0 1 | median 1 -)" \
    -v tr="$(ratios 7 0 1 | median 1 -)" -v tr0="$(ratios 5 0 1 | median 1 -)" \
    -v tc="$(ratios 6 0 1 | median 1 -)" '
    {name[NR] = $1; role[NR] = $2; mapped[NR] = $3; frame[NR] = $4; rss[NR] = $5; later[NR] = $6
     cpu[NR] = $7; bad[NR] = $8; wins[NR] = $9; rounds[NR] = $10
     if ($2 == "goal") g = NR; if ($2 == "yardstick") y = NR}
    END {
      printf "%-20s %9s %11s %10s %10s %9s %8s %8s %6s\n", "median of " runs " runs", "mapped",
        "first frame", "resident", "a s later", "processor", "frame/y", "later/y", "failed"
      for (i = 1; i <= NR; i++)
        printf "%-20s %6.1f ms %8.1f ms %6.1f MiB %6.1f MiB %6.1f ms %7.3fx %7.3fx %6d\n", name[i],
          mapped[i] / 1000, frame[i] / 1000, rss[i] / 1024, later[i] / 1024, cpu[i] / 1000,
          frame[i] / frame[y], later[i] / later[y], bad[i]
      printf "y: %s. First frame: the last drawing before 300 ms without any; resident: at the\n", name[y]
      print "first frame, and a second after it; processor: time on a processor of all its threads"
      print "by the first frame, which a busy machine stretches less."
      failed = 0
      printf "goals against %s, each the median of the ratios within each round:\n", name[y]
      ok = tf <= 0.95
      printf "  first frame at most 0.95x:                 %.3fx: %s\n", tf, ok ? "met" : "NOT met"
      if (!ok) failed = 1
      ok = tr <= 1.05
      printf "  resident a second after it at most 1.05x:  %.3fx: %s\n", tr, ok ? "met" : "NOT met"
      if (!ok) failed = 1
      printf "  (resident at the first frame %.3fx, processor %.3fx)\n", tr0, tc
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
    }' "$set/table.txt" || status=$?
  if [ -s "$set/failures.txt" ]; then
    echo "failed starts:"
    sort "$set/failures.txt" | uniq -c
  fi
  return "$status"
}

status=0
export LANG=C.UTF-8
unset LANGUAGE LC_ALL QT_IM_MODULE GTK_IM_MODULE XMODIFIERS
measure "C.UTF-8, no input method" plain || status=1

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

if start_ibus_zh_TW "$work"; then
  measure "zh_TW.UTF-8, ibus running" zh_TW || status=1
fi
exit "$status"
