#!/usr/bin/env bash
# The normal build and the whole normal suite, the real-program tests with Debian 13's own
# compositors, screen reader and input methods included, inside a Debian 13 root (see
# scripts/debian-root.sh): the cached root when it is complete, else one made afresh. The
# sanitizer, fuzz and other-CPU stages run on the host alone. The build goes to build/trixie,
# with as many compilers as the machine has cores (BMI_BUILD_JOBS if set), through a compiler
# cache kept in the root. Run by hand for now (not one of scripts/stages/): a cold run on a
# 2-core machine takes about 38 minutes, more than CI's budget leaves.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
start=$SECONDS
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = trixie ]; then
  echo "test-debian13: skipped, this is Debian 13 already and the normal stage ran here"
  exit 0
fi
"$top/scripts/debian-root.sh" ensure
status=0
jobs=${BMI_BUILD_JOBS:-$(nproc)}
"$top/scripts/debian-root.sh" run /bin/bash -c '
  set -euo pipefail
  # A root whose last install was cut short is finished first.
  dpkg --configure -a
  /src/scripts/install-deps.sh test
  # Compilations are kept in the root (ccache, by content), so that a fresh clone in a cached
  # root compiles only what changed.
  if ! command -v ccache >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ccache >/dev/null
  fi
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_DIR=/var/cache/ccache CCACHE_MAXSIZE=3G
  BMI_BUILD_DIR=/src/build/trixie BMI_BUILD_JOBS=$1 bash /src/scripts/stages/10-build-test.sh
  ccache --show-stats | sed -n "s/^ *\(Hits\|Misses\): */ccache \1: /p" | head -2
' - "$jobs" || status=$?
echo "test-debian13: $((SECONDS - start)) s"
exit "$status"
