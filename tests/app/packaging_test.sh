#!/usr/bin/env bash
# The desktop integration: the desktop entry and the AppStream metainfo validate; `cmake
# --install` puts everything in its place; the .deb from CPack has the right relations, passes
# lintian and carries only the small icon sizes inside the program; and, as root, the .deb
# installs, the installed program starts and ends, and the package goes again.
# Usage: packaging_test.sh BUILD_DIR DESKTOP_FILE METAINFO_FILE [--install-deb]
set -uo pipefail
build=$(readlink -f "$1")
desktop=$2
metainfo=$3
install_deb=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
packaging=$(cd "$(dirname "$desktop")" && pwd)
id=$(basename "$desktop" .desktop)
. "$here/x11lib.sh"

not() { ! "$@"; }

# A list the build keeps in its cache, space-separated.
cached_list() { sed -n "s/^$1:INTERNAL=//p" "$build/CMakeCache.txt" | tr ';' ' '; }
icon_sizes=$(cached_list BMI_ICON_SIZES)
embedded_sizes=$(cached_list BMI_EMBEDDED_ICON_SIZES)
echo "# icon sizes: $icon_sizes; embedded: $embedded_sizes"

# --- the desktop entry and the metainfo -------------------------------------------------------
# Strict, except for the developer's name, which the metainfo gives both ways: Debian 12's
# validator (AppStream 0.16) predates <developer> and reports it as an unknown tag; Debian 13's
# (AppStream 1.0) wants it and reports the older <developer_name> as deprecated. Each validator
# may report its own one of the two, and nothing else.
metainfo_validates() {
  local report allowed
  if [ "$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\)\..*/\1/p')" -ge 1 ]; then
    allowed=': developer-name-tag-deprecated$'
  else
    allowed=': unknown-tag developer$'
  fi
  report=$(appstreamcli validate --no-net --strict "$1" 2>&1) && return 0
  sed 's/^/# appstreamcli: /' <<<"$report"
  not grep -qvE "$allowed" <<<"$(grep -E '^[EWI]: ' <<<"$report")"
}
check "the desktop entry validates" desktop-file-validate "$desktop"
check "the AppStream metainfo validates, strictly" metainfo_validates "$metainfo"

# What software centres show beyond the validator's minimum: a pattern per element.
while IFS='|' read -r what pattern; do
  check "the metainfo has $what" grep -qz -- "$pattern" "$metainfo"
done <<'TABLE'
a homepage|<url type="homepage">https://
a developer with an id and a name|<developer id="[a-z][a-z0-9.]*">[[:space:]]*<name>[^<]
its summary in Traditional Chinese|<summary xml:lang="zh-TW">[^<]
its description in Traditional Chinese|<description>.*<p xml:lang="zh-TW">[[:space:]]*[^[:space:]<]
a description of the newest release|<releases>[[:space:]]*<release [^>]*>[[:space:]]*<description>
TABLE

desktop_has() { grep -qx -- "$1" "$desktop"; }
check "the desktop entry asks for launch feedback" desktop_has 'StartupNotify=true'
check "the desktop entry has keywords in Traditional Chinese" desktop_has 'Keywords\[zh_TW\]=.*[^;].*;'

# --- cmake --install ---------------------------------------------------------------------------
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1
check "cmake --install succeeds" test $? = 0
installed() { test -f "$stage/usr/$1"; }
check "the program goes to bin" test -x "$stage/usr/bin/bmi"
check "the desktop entry to applications" installed "share/applications/$id.desktop"
check "the metainfo to metainfo" installed "share/metainfo/$id.metainfo.xml"
check "the scalable icon to hicolor" installed "share/icons/hicolor/scalable/apps/$id.svg"
check "the build lists the icon sizes" test -n "$icon_sizes"
for size in $icon_sizes; do
  check "the ${size}px icon to hicolor" installed "share/icons/hicolor/${size}x${size}/apps/$id.png"
done
check "the manual page to man1" installed share/man/man1/bmi.1.gz
check "the copyright file to doc" installed share/doc/bmi/copyright
check "the changelog to doc" installed share/doc/bmi/changelog.gz
tree_validates() { appstreamcli validate-tree --no-net "$1" >"$work/tree.log" 2>&1 || { sed 's/^/# /' "$work/tree.log"; false; }; }
check "the installed tree validates as a whole" tree_validates "$stage/usr"

# --- the .deb ----------------------------------------------------------------------------------
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1)
deb=$(ls "$work"/deb/*.deb 2>/dev/null | head -1)
check "CPack makes a .deb" test -n "$deb"
field() { dpkg-deb -f "$deb" "$1" 2>/dev/null; }
depends=$(field Depends)
recommends=$(field Recommends)
echo "# Depends: $depends"
echo "# Recommends: $recommends"
# Each relation as a whole, alternatives and all, version constraints aside.
relation_in() { tr ',' '\n' <<<"$2" | sed 's/ *([^)]*)//g; s/^ *//; s/ *$//' | grep -qxF -- "$1"; }
while IFS='@' read -r field relation why; do
  list=$depends
  [ "$field" = Recommends ] && list=$recommends
  check "$field: $relation, $why" relation_in "$relation" "$list"
done <<'TABLE'
Depends@libqt6widgets6@the widgets the window is made of
Depends@fonts-dejavu-extra@the layout's font, without which labels lose their last character
Depends@fonts-noto-cjk | fonts-arphic-uming@a CJK font, without which every Chinese text is empty boxes
Recommends@qt6-wayland@Qt's Wayland plugin
Recommends@qt6-translations-l10n@the message box's button in the desktop's language
Recommends@ibus | fcitx5-frontend-qt6@an input-method frontend for typing Chinese
TABLE
check "it is filed under math" test "$(field Section)" = math
# Two strings given to CPack become a list: the second line starts with CMake's ";".
check "its description is one text" not grep -q '^ ;' <<<"$(field Description)"
check "it holds the desktop entry" grep -q "usr/share/applications/$id.desktop" <<<"$(dpkg-deb -c "$deb")"
version=$(field Version)
check "the changelog's newest entry is this version" \
  test "$(dpkg-parsechangelog -l "$packaging/changelog" -S Version 2>/dev/null)" = "$version"
check "so is the metainfo's newest release" \
  test "$(grep -o '<release version="[^"]*"' "$metainfo" | head -1)" = "<release version=\"$version\""

# lintian on the .deb as users get it: no error and no warning, and among its notes none about
# hardening.
lintian --display-info "$deb" >"$work/lintian.log" 2>&1
echo "# lintian's exit code: $?"
sed 's/^/# lintian: /' "$work/lintian.log"
lintian_says() { grep -qE -- "$1" "$work/lintian.log"; }
check "lintian runs" test -n "$(lintian --version 2>/dev/null)"
check "lintian finds no error and no warning" not lintian_says '^[EW]: '
check "lintian finds the program hardened" not lintian_says ' hardening-'

# The program in the package embeds only the small icon sizes; the large ones are in hicolor.
# rcc stores the resource names in UTF-16BE.
dpkg-deb -x "$deb" "$work/unpacked"
program="$work/unpacked/usr/bin/bmi"
echo "# the packaged program: $(stat -c %s "$program" 2>/dev/null) bytes"
embeds() {
  local name="$1.argb" pattern='' i
  for ((i = 0; i < ${#name}; i++)); do pattern+="\\x00\\x{$(printf '%x' "'${name:i:1}")}"; done
  LC_ALL=C grep -qaP "$pattern" "$program"
}
check "the build embeds some icon sizes" test -n "$embedded_sizes"
for size in $icon_sizes; do
  if grep -qw -- "$size" <<<"$embedded_sizes"; then
    check "the program embeds the ${size}px icon" embeds "$size"
  else
    check "the program leaves the ${size}px icon to hicolor" not embeds "$size"
  fi
done

# --- installed for real ------------------------------------------------------------------------
# Another package manager (apt, unattended-upgrades, a second run of this test) may hold dpkg's
# locks, fcntl locks on lock-frontend and lock, for a while: dpkg then fails at once, having
# done nothing, and is tried again until it gets them or the wait is over.
dpkg_lock_wait=120
dpkg_status=
dpkg_when_free() {  # dpkg_when_free LOG ARGS...: false if the locks stayed held; else dpkg's status in $dpkg_status
  local log=$1 i
  shift
  for ((i = 0; i < dpkg_lock_wait * 2; i++)); do
    dpkg "$@" >"$log" 2>&1
    dpkg_status=$?
    grep -q 'lock was locked by another process\|is locked by another process' "$log" || return 0
    sleep 0.5
  done
  return 1
}
if [ "$install_deb" = --install-deb ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "# not root: the .deb is not installed"
  elif dpkg-query -W -f='${Status}' bmi 2>/dev/null | grep -q 'install ok installed'; then
    echo "# a bmi package is installed already; it is left alone and the .deb is not installed"
  elif ! dpkg_when_free "$work/dpkg.log" -i "$deb"; then
    echo "# SKIP: another process has held dpkg's lock for $dpkg_lock_wait s (apt or dpkg at" \
      "work): the .deb is not installed; $(grep -m1 'locked by' "$work/dpkg.log")"
  else
    check "dpkg installs the .deb" test "$dpkg_status" = 0
    # Removed again however this script ends.
    trap 'dpkg_when_free /dev/null -r bmi; cleanup' EXIT
    check "the program is on the PATH" test "$(command -v bmi)" = /usr/bin/bmi
    check "its manual page is found" test "$(man -w bmi 2>/dev/null)" = /usr/share/man/man1/bmi.1.gz
    start_x
    # Started as a launcher starts it for StartupNotify=true: when the window maps, the program
    # tells the launcher (a startup-notification message to the root window) to end its busy
    # feedback.
    xev -root -event property >"$work/root-events" 2>&1 &
    pids+=($!)
    # xev listens once it sees a change of the root's properties.
    xev_listens() {
      xprop -root -f _BMI_TEST_PROBE 8s -set _BMI_TEST_PROBE x
      grep -q _BMI_TEST_PROBE "$work/root-events"
    }
    eventually xev_listens
    check "the installed program shows its window" \
      start_window /usr/bin/bmi DESKTOP_STARTUP_ID=bmi-packaging-test_TIME0
    check "and ends the launch feedback" \
      eventually grep -q '(_NET_STARTUP_INFO_BEGIN)' "$work/root-events"
    check "and ends with 0" end_window
    dpkg_when_free "$work/dpkg-r.log" -r bmi
    check "dpkg removes it again" test ! -e /usr/bin/bmi
  fi
fi
finish
