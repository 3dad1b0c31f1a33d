#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" run
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBMI_TESTS=OFF >/dev/null
cmake --build "$top/build/release" >/dev/null
exec "$top/build/release/app/bmi" "$@"
