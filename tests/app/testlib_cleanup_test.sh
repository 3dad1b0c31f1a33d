#!/usr/bin/env bash
# The end of a test ends what it started and nothing else: a process number it recorded may
# belong to another test's process by then (numbers wrap within minutes on a busy machine).
set -uo pipefail
. "$(dirname "$0")/testlib.sh"
lib="$(dirname "$0")/testlib.sh"

# Another test's process, which the ending test has recorded under its number.
env -u BMI_TEST_TOKEN sleep 300 &
foreign=$!
BMI_FOREIGN="$foreign" bash -c '. "$1"
  sleep 300 &
  pids+=($!)
  echo $! >"$2"
  pids+=("$BMI_FOREIGN")
  program_pids+=("$BMI_FOREIGN")' - "$lib" "$work/own"
own=$(cat "$work/own")
gone() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1")" = Z ]; }
check "the ended test's own process is ended" eventually gone "$own"
check "the other test's process under a number it recorded is left running" kill -0 "$foreign"
kill "$foreign"
finish
