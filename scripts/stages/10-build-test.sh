#!/usr/bin/env bash
# The normal build and the whole test suite.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
b="$top/build/test"
cmake -S "$top" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBMI_BENCH=ON >/dev/null
cmake --build "$b" -j2
ctest --test-dir "$b" --output-on-failure -j2
