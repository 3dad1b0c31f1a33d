#!/usr/bin/env bash
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
b="$top/build/asan"
cmake -S "$top" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBMI_SANITIZE=address,undefined >/dev/null
cmake --build "$b" -j2
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$b" --output-on-failure -j2 -LE no-sanitize
