#!/usr/bin/env bash
# The normal build and the whole test suite. BMI_BUILD_DIR (default build/test) is where it
# builds, BMI_BUILD_JOBS (default 2) how many compilers run at once, BMI_TEST_JOBS (default 2)
# how many tests. With the argument build-only it builds and runs nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
b=${BMI_BUILD_DIR:-$top/build/test}
cmake -S "$top" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBMI_BENCH=ON >/dev/null
cmake --build "$b" -j"${BMI_BUILD_JOBS:-2}"
[ "${1:-}" != build-only ] || exit 0
ctest --test-dir "$b" --output-on-failure -j"${BMI_TEST_JOBS:-2}"
