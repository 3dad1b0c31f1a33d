#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; quiet and quick when
# everything is there already. Usage: install-deps.sh [run|test]
# A list's line "CODENAME: names…" counts on that Debian release alone (the names that differ by
# release); every other line on all of them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
group=${1:-test}
lists=("$here/packages-run.txt")
[ "$group" = test ] && lists+=("$here/packages-test.txt")
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

# The releases the lists know, and this release's names.
known=$(sed -e 's/#.*//' "${lists[@]}" | sed -n -e 's/^[[:space:]]*\([a-z]*\):.*/\1/p' | sort -u)
if [ -n "$known" ] && ! grep -qx "$release" <<<"$known"; then
  echo "install-deps: Debian '${release:-?}' is none of the releases the package lists know" \
    "($(echo $known)); add its lines to ${lists[*]##*/}" >&2
  exit 1
fi
mapfile -t wanted < <(sed -e 's/#.*//' "${lists[@]}" |
  awk -v r="$release" '$1 ~ /:$/ { if ($1 != r ":") next; $1 = "" } { print }' | xargs -n1)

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
