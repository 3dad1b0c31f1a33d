#!/usr/bin/env bash
# The core (runtime, assessment and their tests) cross-built for other CPUs and its tests run
# under qemu-user: aarch64, riscv64 and s390x, which is big-endian, and the 32-bit armhf, where
# the software extended arithmetic stands in for the x87 unit; and i686, the x87 unit with the
# 32-bit ABI, run on the host's own CPU where it can, and only built where the kernel runs no
# 32-bit programs (cmake/cross-linux-gnu.cmake says why).
# Builds in build/<cpu>. Usage: 40-cross.sh [triple...]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
triples=("$@")
[ "${#triples[@]}" -gt 0 ] ||
  triples=(aarch64-linux-gnu riscv64-linux-gnu s390x-linux-gnu i686-linux-gnu arm-linux-gnueabihf)
stage_start=$SECONDS
for triple in "${triples[@]}"; do
  echo "-- $triple"
  start=$SECONDS
  b="$top/build/${triple%%-*}"
  cmake -S "$top" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/cross-linux-gnu.cmake" -DBMI_TARGET_TRIPLE="$triple" \
    -DBMI_GUI=OFF -DBMI_BENCH=OFF >/dev/null
  cmake --build "$b" -j2
  if grep -q '^BMI_X87_EMULATED:INTERNAL=ON' "$b/CMakeCache.txt"; then
    echo "-- $triple: built; its tests not run: this kernel runs no 32-bit programs, and" \
      "qemu-i386 neither gives the x87 unit's answers nor starts a thread"
  else
    ctest --test-dir "$b" --output-on-failure -j2
  fi
  echo "-- $triple: $((SECONDS - start)) s"
done
echo "-- all triples: $((SECONDS - stage_start)) s"
