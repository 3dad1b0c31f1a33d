#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs the whole test
# suite: the normal build, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# the fuzzers for a bounded time and the other-CPU build under emulation.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" test
for stage in "$top"/scripts/stages/*.sh; do
  echo "== $(basename "$stage" .sh)"
  bash "$stage"
done
echo "All stages passed."
