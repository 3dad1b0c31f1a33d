#!/usr/bin/env bash
# The desktop integration: the desktop entry and the AppStream metainfo validate; `cmake
# --install` puts everything in its place; the .deb from CPack has the right relations; and,
# as root, the .deb installs, the installed program starts and ends, and the package goes
# again. Usage: packaging_test.sh BUILD_DIR DESKTOP_FILE METAINFO_FILE [--install-deb]
set -uo pipefail
build=$(readlink -f "$1")
desktop=$2
metainfo=$3
install_deb=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
id=$(basename "$desktop" .desktop)
. "$here/x11lib.sh"

check "the desktop entry validates" desktop-file-validate "$desktop"
check "the AppStream metainfo validates, strictly" appstreamcli validate --no-net --strict "$metainfo"

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1
check "cmake --install succeeds" test $? = 0
installed() { test -f "$stage/usr/$1"; }
check "the program goes to bin" test -x "$stage/usr/bin/bmi"
check "the desktop entry to applications" installed "share/applications/$id.desktop"
check "the metainfo to metainfo" installed "share/metainfo/$id.metainfo.xml"
check "the scalable icon to hicolor" installed "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256; do
  check "the ${size}px icon to hicolor" installed "share/icons/hicolor/${size}x${size}/apps/$id.png"
done
check "the installed tree validates as a whole" \
  appstreamcli validate-tree --no-net "$stage/usr" 

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1)
deb=$(ls "$work"/deb/*.deb 2>/dev/null | head -1)
check "CPack makes a .deb" test -n "$deb"
depends=$(dpkg-deb -f "$deb" Depends 2>/dev/null)
recommends=$(dpkg-deb -f "$deb" Recommends 2>/dev/null)
echo "# Depends: $depends"
echo "# Recommends: $recommends"
check "it depends on Qt's widgets library" grep -q 'libqt6widgets6' <<<"$depends"
check "it recommends a CJK font" grep -q 'fonts-noto-cjk' <<<"$recommends"
check "it recommends Qt's Wayland plugin" grep -q 'qt6-wayland' <<<"$recommends"
check "it recommends an input-method frontend" grep -q 'ibus | fcitx5-frontend-qt6' <<<"$recommends"
check "it holds the desktop entry" grep -q "usr/share/applications/$id.desktop" <<<"$(dpkg-deb -c "$deb")"

if [ "$install_deb" = --install-deb ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "# not root: the .deb is not installed"
  elif dpkg-query -W -f='${Status}' bmi 2>/dev/null | grep -q 'install ok installed'; then
    echo "# a bmi package is installed already; it is left alone and the .deb is not installed"
  else
    dpkg -i "$deb" >"$work/dpkg.log" 2>&1
    check "dpkg installs the .deb" test $? = 0
    # Removed again however this script ends.
    trap 'dpkg -r bmi >/dev/null 2>&1; cleanup' EXIT
    check "the program is on the PATH" test "$(command -v bmi)" = /usr/bin/bmi
    start_x
    launch /usr/bin/bmi
    check "the installed program shows its window" has_window q5 "$program_pid"
    kill -TERM "$program_pid"
    check "and ends with 0" test "$(exit_code_of "$program_pid")" = 0
    dpkg -r bmi >"$work/dpkg-r.log" 2>&1
    check "dpkg removes it again" test ! -e /usr/bin/bmi
  fi
fi
finish
