#!/usr/bin/env bash
# A Debian root of another release, kept in a cache folder outside the clone, for building and
# testing the tree on that release.
#   debian-root.sh ensure        make the root unless it is there and complete
#   debian-root.sh run CMD...    run CMD inside it as root, the clone bound at /src
# BMI_ROOT_RELEASE (default trixie) names the release, BMI_ROOT_CACHE (default
# /var/cache/bmi-ci/$release-root) the folder. The root is made with debootstrap from the
# Debian mirror that this machine's apt already uses; a marker file written last tells a complete
# root from one whose making was cut short, which is made afresh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
release=${BMI_ROOT_RELEASE:-trixie}
root=${BMI_ROOT_CACHE:-/var/cache/bmi-ci/$release-root}
marker="$root/.bmi-root-complete"

die() {
  echo "debian-root: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot and mounts)"

# The URI of the first apt source whose suites include SUITE_PATTERN (an extended regex matched
# against each suite), from both the one-line (.list) and the deb822 (.sources) formats.
apt_uri() {
  local pattern=$1 f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v p="^($pattern)\$" '$1 == "deb" {
        i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) ~ p) { print $i; exit } }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Stanzas are separated by blank lines; a stanza's URIs and Suites may come in either order.
    awk -v p="^($pattern)\$" 'BEGIN { RS = "" } {
        uri = ""; hit = 0; n = split($0, line, "\n")
        for (k = 1; k <= n; k++) {
          if (line[k] ~ /^URIs:/) { split(line[k], w, " "); uri = w[2] }
          if (line[k] ~ /^Suites:/) { m = split(line[k], s, " ")
            for (j = 2; j <= m; j++) if (s[j] ~ p) hit = 1 }
        }
        if (hit && uri != "") { print uri; exit } }' "$f"
  done | head -n1
}

host_codename() { . /etc/os-release && echo "$VERSION_CODENAME"; }

# Nothing may be mounted below the root when it is removed: rm would follow into the host's /dev
# or the clone.
mounted_below() { findmnt -rn -o TARGET | grep -q "^$root/" ; }

make_root() {
  local host mirror security started
  host=$(host_codename)
  mirror=$(apt_uri "$host")
  security=$(apt_uri "$host-security")
  [ -n "$mirror" ] || die "no Debian source for $host in /etc/apt/sources.list*"
  command -v debootstrap >/dev/null || die "no debootstrap: scripts/install-deps.sh test installs it"
  if [ -e "$root" ]; then
    mounted_below && die "$root has mounts below it; unmount them first"
    rm -rf --one-file-system "$root"
  fi
  mkdir -p "$(dirname "$root")"
  started=$(date +%s)
  echo "debian-root: making the $release root in $root"
  debootstrap --variant=minbase --include=ca-certificates "$release" "$root" "$mirror" \
    >"$root.log" 2>&1 || {
    tail -n 20 "$root.log" >&2
    die "debootstrap failed (the whole log: $root.log)"
  }
  {
    echo "deb $mirror $release main"
    echo "deb $mirror $release-updates main"
    [ -z "$security" ] || echo "deb $security $release-security main"
  } >"$root/etc/apt/sources.list"
  # Packages installed into the root must not start their services there.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
  # The root is a cache that is made afresh when its making is cut short, so dpkg need not sync
  # every file it unpacks (the most of a cold install's time on a busy disk); nor are the
  # package lists' translations or a manual-page index of the ~1300 packages wanted.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/bmi-unsafe-io"
  printf 'Acquire::Languages "none";\nAPT::Install-Recommends "false";\n' \
    >"$root/etc/apt/apt.conf.d/90bmi"
  echo 'man-db man-db/auto-update boolean false' | chroot "$root" debconf-set-selections
  echo "debian-root: made in $(($(date +%s) - started)) s"
  date -u +%FT%TZ >"$marker"
}

ensure() {
  if [ -f "$marker" ]; then
    echo "debian-root: reusing $root (complete since $(cat "$marker"))"
  else
    make_root
  fi
}

# Runs "$@" chrooted, in a mount namespace of its own so that no mount outlives it; the trap
# unmounts as well, so the root is left bare whatever happens.
run_inside() {
  [ -f "$marker" ] || die "$root is not complete; run: $0 ensure"
  exec unshare --mount --propagation private -- "$0" __inside "$@"
}

inside() {
  mounts=()
  unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
      umount -R "${mounts[i]}" 2>/dev/null || umount -lR "${mounts[i]}" || true
    done
  }
  trap unmount_all EXIT
  trap 'exit 130' INT TERM HUP
  # The root bound onto itself is a mount point, as / is: a test's own `unshare --mount` inside
  # (the screen reader test's process-id namespace) changes the propagation of /, which fails
  # on a plain folder.
  mount --bind "$root" "$root"
  mounts+=("$root")
  mount -t proc proc "$root/proc"
  mounts+=("$root/proc")
  mount --rbind /sys "$root/sys"
  mounts+=("$root/sys")
  mount --rbind /dev "$root/dev"
  mounts+=("$root/dev")
  mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
  mounts+=("$root/tmp")
  mkdir -p "$root/src"
  mount --bind "$top" "$root/src"
  mounts+=("$root/src")
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  local rc=0
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 TERM="${TERM:-dumb}" chroot "$root" "$@" || rc=$?
  return "$rc"
}

case ${1:-} in
ensure) ensure ;;
run)
  shift
  run_inside "$@"
  ;;
__inside)
  shift
  inside "$@"
  ;;
*) die "usage: $0 ensure | run CMD..." ;;
esac
