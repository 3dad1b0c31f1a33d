#!/usr/bin/env bash
# Memory over many error boxes on the real program (Xvfb, openbox): Enter on Button1 brings up
# the box for 'Edit4', Enter answers it, again and again. The boxes are counted as the window
# manager activates them; the process's anonymous resident memory (its heap and the like) after a
# warm-up and after the run may differ by less than LIMIT_KB. The warm-up is long because the
# first few hundred boxes still touch new pages (about 100 kB, flat from there on); the pages of
# the libraries' code that they page in are shared and returned on demand, and so not counted.
# Usage: x11_box_memory_test.sh PATH/TO/bmi [BOXES] [LIMIT_KB]
set -uo pipefail
bmi=$(readlink -f "$1")
boxes=${2:-2000}
limit_kb=${3:-100}
. "$(dirname "$0")/x11lib.sh"
start_x

start_window "$bmi" || { echo "no window"; exit 1; }
main=$window
main_hex=$(printf '0x%x' "$main")

xprop -root -spy _NET_ACTIVE_WINDOW >"$work/active.log" 2>/dev/null &
pids+=($!)
# xprop -spy prints the present value once it listens.
eventually test -s "$work/active.log"

# The boxes so far: every activation of a window other than the main one.
boxes_shown() {
  awk -v main="$main_hex" '{ id = $NF } id != last && id != main && id != "0x0" { n++ } { last = id } END { print n + 0 }' \
    "$work/active.log"
}
rss_kb() { awk '/^RssAnon:/ { print $2 }' "/proc/$program_pid/status"; }

press_boxes() {  # press_boxes N: N times Enter for a box, Enter to answer it, in one xdotool run
  local args=() i
  for ((i = 0; i < $1; i++)); do args+=(key Return sleep 0.015 key Return sleep 0.015); done
  xdotool "${args[@]}"
  # The program may lag behind the keys, the more so on a loaded machine: it has caught up once
  # no window has been activated for half a second and its processor time stands still.
  local size=-1 i
  for i in $(seq 120); do
    [ "$(stat -c %s "$work/active.log")" = "$size" ] && caught_up "$program_pid" && break
    size=$(stat -c %s "$work/active.log")
    sleep 0.5
  done
  # A box the last keys left up is answered, and the focus is back on the main window.
  [ -n "$(windows_titled bmi "$program_pid")" ] && xdotool key Escape
  eventually is_active "$main"
}

warm_up=500
press_boxes "$warm_up"
rss_before=$(rss_kb)
boxes_before=$(boxes_shown)
start=$(date +%s.%N)
press_boxes "$boxes"
seconds=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
rss_after=$(rss_kb)
shown=$(($(boxes_shown) - boxes_before))
growth=$((rss_after - rss_before))
echo "# warm-up $boxes_before boxes, then $shown boxes in $seconds s"
echo "# anonymous resident memory: $rss_before kB -> $rss_after kB, growth $growth kB" \
  "($(awk -v g="$growth" -v n="$shown" 'BEGIN { printf "%.0f", n ? g * 1024 / n : 0 }') bytes a box)"
check "the run showed at least half of the $boxes boxes" test "$shown" -ge $((boxes / 2))
check "anonymous resident memory grew by less than $limit_kb kB over them" test "$growth" -lt "$limit_kb"
check "the program still runs" kill -0 "$program_pid"
check "and ends with 0" end_window
finish
