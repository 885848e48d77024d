#!/usr/bin/env bash
# Runs a test program in the real window system: a virtual X display with openbox managing
# it, as on many light desktops, so that frames, decorations and focus are a window
# manager's. Each run has a display and an openbox of its own, so that CTest can run the
# tests side by side. Exits 77 (a skip for CTest) when Xvfb or openbox is not installed.
# With VELLMARCH_SCREENS=two the display is 2048 by 768, split by xrandr into two monitors side
# by side (as a laptop and a TV beside it).
set -euo pipefail
program="$1"
shift

# CTest asks the program for its tests before any runs them: that needs no display, and must
# work where none can be had.
for argument in "$@"; do
    if [ "$argument" = --gtest_list_tests ]; then
        QT_QPA_PLATFORM=offscreen exec "$program" "$@"
    fi
done

two_screens=false
tools=(Xvfb openbox xprop xwininfo)
width=1024
if [ "${VELLMARCH_SCREENS:-one}" = two ]; then
    two_screens=true
    tools+=(xrandr)
    width=2048
fi
for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed (Debian packages xvfb, openbox, x11-utils, x11-xserver-utils): the window manager tests skip"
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

# Waits up to 20 s (a busy machine may take its time) for a condition, giving up early when
# the process it waits on has gone.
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

# A display number of its own, so that runs side by side never meet. Without -noreset the server
# would forget the monitors as soon as xrandr, its only client then, leaves.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${width}x768x24" -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for "$xvfb_pid" test -s "$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# Xvfb names its display before it may take connections: under load a client started at
# once could find it closed, so the display must answer first.
answers() { xprop -root -len 0 _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; }
wait_for "$xvfb_pid" answers || { echo "Xvfb does not answer on $DISPLAY"; cat "$work/xvfb.log"; exit 1; }

if $two_screens; then
    xrandr --setmonitor left 1024/270x768/203+0+0 screen >/dev/null
    xrandr --setmonitor right 1024/270x768/203+1024+0 none >/dev/null
    xrandr --listmonitors | grep -q "Monitors: 2" || { echo "xrandr made no two monitors"; xrandr --listmonitors; exit 1; }
fi

# openbox is managing once it has named itself on the root window.
managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
start_openbox() {
    HOME="$work" openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    wait_for "$openbox_pid" managing
}
if ! start_openbox; then
    # Once more: a first start that lost its display to a loaded machine is not the test's fault.
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
    echo "openbox did not start at the first try:"
    cat "$work/openbox.log"
    start_openbox || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }
fi

QT_QPA_PLATFORM=xcb "$program" "$@"
