#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; quiet and quick when
# everything is there already. Usage: install-deps.sh [run|test]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
group=${1:-test}

mapfile -t wanted < <(sed -e 's/#.*//' "$here/packages-run.txt" | xargs -n1)
if [ "$group" = test ]; then
  mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' "$here/packages-test.txt" | xargs -n1)
fi

missing=()
for p in "${wanted[@]}"; do
  [ -n "$p" ] || continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ "${#missing[@]}" -eq 0 ] && exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
