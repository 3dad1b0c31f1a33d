#!/usr/bin/env bash
# The core (runtime, assessment and their tests) cross-built for aarch64, where the software
# extended arithmetic stands in for the x87 unit, and its tests run under qemu-user.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
b="$top/build/aarch64"
cmake -S "$top" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/aarch64-linux-gnu.cmake" -DBMI_GUI=OFF -DBMI_BENCH=OFF \
  >/dev/null
cmake --build "$b" -j2
ctest --test-dir "$b" --output-on-failure -j2
