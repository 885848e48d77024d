#!/usr/bin/env bash
# Runs a test program on a machine with two screens: one virtual X display, 2048 by 768, split
# by xrandr into two monitors side by side (as a laptop and a TV beside it), with openbox
# managing it. Each run has a display of its own. Exits 77 (a skip for CTest) when Xvfb,
# openbox or xrandr is not installed.
set -euo pipefail
program="$1"
shift

# Listing the tests needs no display.
for argument in "$@"; do
    if [ "$argument" = --gtest_list_tests ]; then
        QT_QPA_PLATFORM=offscreen exec "$program" "$@"
    fi
done

for tool in Xvfb openbox xprop xrandr; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed (Debian packages xvfb, openbox, x11-utils, x11-xserver-utils): the two-screen tests skip"
        exit 77
    fi
done

work="$(mktemp -d)"
cleanup() {
    kill "${openbox_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

wait_for() {
    local pid="$1"
    shift
    for _ in $(seq 1 400); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# Without -noreset the server forgets the monitors as soon as xrandr, its only client, leaves.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2048x768x24 -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for "$xvfb_pid" test -s "$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
answers() { xprop -root -len 0 _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; }
wait_for "$xvfb_pid" answers || { echo "Xvfb does not answer on $DISPLAY"; cat "$work/xvfb.log"; exit 1; }

xrandr --setmonitor left 1024/270x768/203+0+0 screen >/dev/null
xrandr --setmonitor right 1024/270x768/203+1024+0 none >/dev/null
xrandr --listmonitors | grep -q "Monitors: 2" || { echo "xrandr made no two monitors"; xrandr --listmonitors; exit 1; }

managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
HOME="$work" openbox --sm-disable >>"$work/openbox.log" 2>&1 &
openbox_pid=$!
wait_for "$openbox_pid" managing || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }

QT_QPA_PLATFORM=xcb "$program" "$@"
