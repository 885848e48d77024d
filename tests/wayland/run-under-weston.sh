#!/usr/bin/env bash
# Runs a test program under Wayland: a Weston of its own, with a runtime folder of its own
# (mode 0700, as Wayland clients insist), the program on Qt's wayland platform and no X
# display to fall back on. Weston's headless backend has no seat, and without a seat no
# window takes the keyboard and nothing holds the clipboard; so where Xvfb is installed,
# Weston runs as a window on a virtual X display of its own instead, which gives it the X
# display's keyboard and pointer as its seat (the program still sees only Wayland), and the
# tests that need a seat say so with VELLMARCH_TEST_SEAT. Exits 77 (a skip for CTest) when
# Weston is not installed or cannot start here.
set -euo pipefail
program="$1"
shift

# CTest asks the program for its tests before any runs them: that needs no compositor.
for argument in "$@"; do
    if [ "$argument" = --gtest_list_tests ]; then
        QT_QPA_PLATFORM=offscreen exec "$program" "$@"
    fi
done

if ! command -v weston >/dev/null; then
    echo "weston is not installed (Debian package weston): the Wayland tests skip"
    exit 77
fi

work="$(mktemp -d)"
cleanup() {
    kill "${weston_pid:-}" 2>/dev/null || true
    kill "${xvfb_pid:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 20 s (a busy machine may take its time), giving up early when the process it
# waits on has gone.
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

backend=headless-backend.so
renderer=()
if command -v Xvfb >/dev/null; then
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    if wait_for "$xvfb_pid" test -s "$work/display"; then
        export DISPLAY=":$(head -n 1 "$work/display")"
        backend=x11-backend.so
        renderer=(--use-pixman) # drawn by the CPU: the virtual display has no GPU behind it
    else
        echo "Xvfb did not start: Weston runs headless, without a seat"
        cat "$work/xvfb.log"
    fi
fi

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
socket="vellmarch-test-$$"
weston --backend="$backend" "${renderer[@]}" --socket="$socket" --width=1024 --height=768 --idle-time=0 \
    --no-config >"$work/weston.log" 2>&1 &
weston_pid=$!
if ! wait_for "$weston_pid" test -S "$XDG_RUNTIME_DIR/$socket"; then
    echo "weston could not start here: the Wayland tests skip"
    cat "$work/weston.log"
    exit 77
fi

unset DISPLAY
export WAYLAND_DISPLAY="$socket"
if [ "$backend" = x11-backend.so ]; then
    export VELLMARCH_TEST_SEAT=1
fi
# Under AddressSanitizer, no leak check here: Qt's Wayland client leaves its proxies of the
# compositor's objects and the clipboard's source to the end of the process, and Mesa's EGL
# what a driver it unloads again set up; suppressing them would hide whatever runs under
# Wayland's dispatch. The same code of the program is checked for leaks offscreen and under X.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Where Qt's Wayland platform is missing the program falls back to the offscreen platform
# rather than abort, and says so itself (77).
QT_QPA_PLATFORM="wayland;offscreen" "$program" "$@"
