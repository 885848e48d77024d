#!/usr/bin/env bash
# The window through AT-SPI, as a screen reader reads it: a virtual X display, a session bus
# and an accessibility bus of the test's own (the bus starts its registry when first asked),
# and the program with Qt's accessibility on from the start. The offscreen platform has no
# AT-SPI bridge, so the window needs the display. Exits 77 (a skip for CTest) when something
# of it is not installed.
set -euo pipefail
program="$1"
roll="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
python=/usr/bin/python3 # Debian's, which has pyatspi

skip() {
    echo "$1: the AT-SPI test skips"
    exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed (Debian package xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (Debian package dbus-daemon)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "AT-SPI is not installed (Debian package at-spi2-core)"
"$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed (Debian package python3-pyatspi)"

work="$(mktemp -d)"
cleanup() {
    kill "${xvfb_pid:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 400); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

mkdir -m 0700 "$work/runtime" "$work/home"
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
timeout 150 dbus-run-session -- "$python" "$here/read_window.py" "$program" "$roll" "$work"
