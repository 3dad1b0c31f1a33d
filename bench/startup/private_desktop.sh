# shellcheck shell=bash
# The start-up scripts' setting, sourced by startup_bench.sh and startup_profile.sh: a private
# X server, settings and caches of their own, and ibus on request, all under the session bus
# the sourcing script runs in (its own, from dbus-run-session), so that nothing of the user's is
# read or changed.

desktop_pids=()

# Starts Xvfb and an X client that stays connected, and points the display, the runtime and
# configuration directories and HOME into WORK, for this shell and for what the bus starts.
# The settings and caches start empty. Without a client that stays, the X server resets itself
# each time its last client goes, and the next client to connect waits for that.
start_private_desktop() {  # start_private_desktop WORK
  local work=$1 display
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
  desktop_pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  display=$(head -1 "$work/display")
  unset WAYLAND_DISPLAY
  export DISPLAY=":$display" XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb GDK_BACKEND=x11
  mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/state"
  export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
    XDG_CACHE_HOME=$work/cache XDG_STATE_HOME=$work/state
  # The services the bus starts (dconf's writer) write there too.
  dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME \
    XDG_STATE_HOME
  xprop -root -spy >/dev/null 2>&1 &
  desktop_pids+=($!)
}

# Makes the script's private folder $work, removed when the script exits with everything started
# in it ended, and starts the private desktop there.
enter_private_desktop() {
  work=$(mktemp -d)
  chmod 700 "$work"
  trap leave_private_desktop EXIT
  start_private_desktop "$work"
}
# shellcheck disable=SC2317  # called by the trap
leave_private_desktop() {
  stop_private_desktop
  rm -rf "$work"
}

# Starts ibus as a zh_TW desktop has it, its engines (US layout, New Zhuyin) in this dconf, and
# sets the zh_TW locale (built into WORK, where glibc's own copy is missing) and the input-method
# modules for what starts after. Returns 1, saying why, where ibus or New Zhuyin is missing or
# the daemon does not answer.
start_ibus_zh_TW() {  # start_ibus_zh_TW WORK
  local work=$1
  if ! command -v ibus-daemon >/dev/null || [ ! -f /usr/share/ibus/component/libzhuyin.xml ]; then
    echo "zh_TW with ibus: not measured, needs ibus and ibus-libzhuyin"
    return 1
  fi
  export LOCPATH=$work/locales
  mkdir -p "$LOCPATH"
  localedef -i zh_TW -f UTF-8 "$LOCPATH/zh_TW.UTF-8" >/dev/null 2>&1 || true
  gsettings set org.freedesktop.ibus.general preload-engines "['xkb:us::eng', 'libzhuyin']"
  ibus-daemon --panel=disable --xim=no --replace >/dev/null 2>&1 &
  desktop_pids+=($!)
  for _ in $(seq 200); do ibus engine xkb:us::eng >/dev/null 2>&1 && break; sleep 0.05; done
  if ! ibus engine >/dev/null 2>&1; then
    echo "zh_TW with ibus: not measured, ibus-daemon did not answer"
    return 1
  fi
  export LANG=zh_TW.UTF-8 QT_IM_MODULE=ibus GTK_IM_MODULE=ibus XMODIFIERS=@im=ibus
}

# Ends what start_private_desktop and start_ibus_zh_TW started, the last first.
stop_private_desktop() {
  local i
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do kill "${desktop_pids[i]}" 2>/dev/null; done
  wait "${desktop_pids[@]}" 2>/dev/null || true
  desktop_pids=()
}
