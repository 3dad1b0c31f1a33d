#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs the whole test
# suite: the normal build, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# the fuzzers for a bounded time, the other-CPU build under emulation, and the normal build and
# suite again inside a Debian 13 root. Each stage prints its time.
set -euo pipefail
top=$(cd "$(dirname "$0")/../" && pwd)
"$top/scripts/install-deps.sh" test

# The Debian 13 root is made and its packages installed in the background from here on, while
# the host compiles: that work waits on the network and the disk; then the tree is built there at
# the lowest priority. Its stage waits for it. The
# job has a process group of its own, which the trap ends with this script whatever happens
# (its mounts are in namespaces of its own and go with its processes).
prepare_pid=
stop_prepare() {
  [ -n "$prepare_pid" ] || return 0
  kill -0 -- "-$prepare_pid" 2>/dev/null || return 0
  echo "test: stopping the Debian 13 root's preparation" >&2
  kill -TERM -- "-$prepare_pid" 2>/dev/null || true
  local i
  for ((i = 0; i < 300; i++)); do
    kill -0 -- "-$prepare_pid" 2>/dev/null || return 0
    sleep 0.2
  done
  kill -KILL -- "-$prepare_pid" 2>/dev/null || true
}
trap stop_prepare EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
if bash "$top/scripts/stages/50-debian13.sh" applies >/dev/null; then
  state="$top/build/debian13"
  mkdir -p "$state"
  rm -f "$state/prepare.rc" "$state/prepare.time"
  # The lock is taken here, before the job starts, so that the stage can never find it free
  # ahead of the job; the job's first process holds it from then on, until it has left its
  # exit code (or is ended).
  exec 9>"$state/prepare.lock"
  flock 9
  setsid bash -c '
    start=$SECONDS
    rc=0
    bash "$1" prepare 9>&- || rc=$?
    echo $((SECONDS - start)) >"$2/prepare.time"
    echo "$rc" >"$2/prepare.rc"
    # The build on what the host leaves idle; the stage builds again, so its end is no verdict.
    [ "$rc" != 0 ] || nice -n 19 bash "$1" build 9>&- || true
  ' - "$top/scripts/stages/50-debian13.sh" "$state" </dev/null >"$state/prepare.log" 2>&1 &
  prepare_pid=$!
  exec 9>&-
  export BMI_DEBIAN13_PREPARING=1
fi

for stage in "$top"/scripts/stages/*.sh; do
  echo "== $(basename "$stage" .sh)"
  start=$SECONDS
  bash "$stage"
  echo "== $(basename "$stage" .sh): $((SECONDS - start)) s"
done
echo "All stages passed."
