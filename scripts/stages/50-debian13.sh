#!/usr/bin/env bash
# The normal build and the whole normal suite, the real-program tests with Debian 13's own
# compositors, screen reader and input methods included, inside a Debian 13 root (see
# scripts/debian-root.sh): the cached root when it is complete, else one made afresh. The
# sanitizer, fuzz and other-CPU stages run on the host alone.
#   50-debian13.sh           the stage: prepares the root unless scripts/test.sh has it
#                            prepared in the background, then builds and runs the suite there
#   50-debian13.sh prepare   the root made or reused and the suite's packages installed in it;
#                            the names of the host's stages are checked, not installed
#   50-debian13.sh build     the normal build in the root, and no test
#   50-debian13.sh applies   fails, saying why, where the stage skips
# The preparation is network- and disk-bound, so scripts/test.sh runs it while the host compiles,
# and then the build at the lowest priority, which takes what the host's stages leave idle (their
# real-program tests mostly wait). The job holds build/debian13/prepare.lock until it is done,
# logs to build/debian13/prepare.log and leaves the preparation's exit code in
# build/debian13/prepare.rc; the stage builds again all the same (nothing, or the failure).
# The build goes to build/trixie, with BMI_BUILD_JOBS compilers (default: the cores), through a
# compiler cache kept in the root; BMI_TEST_JOBS tests run at once (default 2, as on the host:
# with 4 on a busy machine more of the real-program tests ran out of time).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
state="$top/build/debian13"
root_script="$top/scripts/debian-root.sh"

prepare() {
  "$root_script" ensure
  "$root_script" run /bin/bash -c '
    set -euo pipefail
    # A root whose last install was cut short is finished first (only then: dpkg takes its lock,
    # which another job in a shared root may hold).
    [ -z "$(dpkg --audit)" ] || dpkg --configure -a
    /src/scripts/install-deps.sh suite
    # The names of the host stages are checked: the test command installs on Debian 13 too.
    /src/scripts/install-deps.sh --check test
    # Compilations are kept in the root (ccache, by content), so that a fresh clone in a cached
    # root compiles only what changed.
    if ! command -v ccache >/dev/null; then
      DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends ccache >/dev/null
    fi'
}

# The normal build in build/trixie through the root's compiler cache, then BMI_TEST_JOBS tests
# at once; with build-only the build alone.
build_test() {
  "$root_script" run /bin/bash -c '
    set -euo pipefail
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_DIR=/var/cache/ccache CCACHE_MAXSIZE=3G
    BMI_BUILD_DIR=/src/build/trixie BMI_BUILD_JOBS=$1 BMI_TEST_JOBS=$2 \
      bash /src/scripts/stages/10-build-test.sh "$3"
    ccache --show-stats | sed -n "s/^ *\(Hits\|Misses\): */ccache \1: /p" | head -2
  ' - "${BMI_BUILD_JOBS:-$(nproc)}" "$1" "${2:-}"
}

# Succeeds where the stage runs; else says why it skips and fails. CI runs as root: there a
# root that cannot be made is the stage's failure, never a skip.
applies() {
  # A developer's quick run may leave it out; CI never does.
  if [ "${BMI_DEBIAN13:-}" = 0 ] && [ "${CI:-}" != true ]; then
    echo "50-debian13: skipped, as BMI_DEBIAN13=0 asks"
    return 1
  fi
  if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = trixie ]; then
    echo "50-debian13: skipped, this is Debian 13 already and the normal stage ran here"
    return 1
  fi
  if [ "$(id -u)" -ne 0 ] && [ "${CI:-}" != true ]; then
    echo "50-debian13: skipped, making the Debian 13 root needs root: sudo bash $0"
    return 1
  fi
}

case ${1:-} in
prepare)
  prepare
  exit 0
  ;;
build)
  build_test 0 build-only
  exit 0
  ;;
applies)
  applies
  exit
  ;;
esac

start=$SECONDS
applies || exit 0
# The stage's time, whichever way it ends.
trap 'echo "50-debian13: $((SECONDS - start)) s"' EXIT

if [ "${BMI_DEBIAN13_PREPARING:-}" = 1 ]; then
  waited=$SECONDS
  flock "$state/prepare.lock" true
  waited=$((SECONDS - waited))
  rc=$(cat "$state/prepare.rc" 2>/dev/null || echo "none: it was stopped")
  if [ "$rc" != 0 ]; then
    tail -n 30 "$state/prepare.log" >&2 || true
    echo "50-debian13: preparing the root failed (exit code $rc; the whole log:" \
      "$state/prepare.log)" >&2
    exit 1
  fi
  echo "50-debian13: the root prepared in the background in $(cat "$state/prepare.time") s" \
    "and then built there; waited for that job $waited s (log: $state/prepare.log)"
else
  prepare
fi

build_test "${BMI_TEST_JOBS:-2}"
