#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; quiet and quick when
# everything is there already. Usage: install-deps.sh [--check] [run|suite|test]
#   run    packages-run.txt: to build and start the program
#   suite  and packages-test.txt: the normal build's whole suite
#   test   (the default) and packages-host.txt: every stage of scripts/test.sh
# --check installs nothing: it fails unless apt could install every missing package (the Debian
# 13 root installs the suite's and checks the rest, which only the host's stages use).
# A list's line "CODENAME: names…" counts on that Debian release alone (the names that differ by
# release); every other line on all of them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
group=${1:-test}
lists=("$here/packages-run.txt")
case $group in
run) ;;
suite) lists+=("$here/packages-test.txt") ;;
test) lists+=("$here/packages-test.txt" "$here/packages-host.txt") ;;
*)
  echo "install-deps: no group '$group' (run, suite or test)" >&2
  exit 2
  ;;
esac
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

# The releases the lists know (all three, whichever group), and this release's names.
known=$(sed -e 's/#.*//' "$here"/packages-{run,test,host}.txt |
  sed -n -e 's/^[[:space:]]*\([a-z]*\):.*/\1/p' | sort -u)
if [ -n "$known" ] && ! grep -qx "$release" <<<"$known"; then
  echo "install-deps: Debian '${release:-?}' is none of the releases the package lists know" \
    "($(echo $known)); add its lines to packages-{run,test,host}.txt" >&2
  exit 1
fi
mapfile -t wanted < <(sed -e 's/#.*//' "${lists[@]}" |
  awk -v r="$release" '$1 ~ /:$/ { if ($1 != r ":") next; $1 = "" } { print }' | xargs -n1)

# One query for all of them: one each took a second apiece on a loaded machine.
# (dpkg-query fails when it knows some name not at all: those are missing.)
installed=" $({ dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null || true; } |
  awk '$2 " " $3 " " $4 == "install ok installed" { printf "%s ", $1 }')"
missing=()
for p in "${wanted[@]}"; do
  [ -n "$p" ] || continue
  [[ $installed == *" $p "* ]] || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
if $check; then
  # A simulation: apt resolves the names and their dependencies, and downloads nothing.
  apt-get install -s -qq --no-install-recommends "${missing[@]}" >/dev/null ||
    { echo "install-deps: apt cannot install: ${missing[*]}" >&2; exit 1; }
  echo "install-deps: ${#missing[@]} packages of '$group' not installed, all installable"
  exit 0
fi
echo "Installing: ${missing[*]}"
# Waits while another package manager holds dpkg's lock (another job on the machine).
lock_wait=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${lock_wait[@]}" update -qq
$sudo apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
