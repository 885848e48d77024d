#!/usr/bin/env bash
# Start-up against the floor: the time from exec to the first painted window of a bare Qt
# program (one QMainWindow with a QTextEdit) and of the Vellmarch Events Generator, run in
# turn, RUNS times each (default 20), on a virtual X display, bare or, with --openbox, managed
# by openbox as on many light desktops. Needs a build (scripts/start.sh or scripts/test.sh
# makes one).
#
#     bash scripts/startup-bench.sh [--openbox] [RUNS]
#
# VELLMARCH_STARTUP_PROGRAMS, a list of programs separated by spaces, times those against the
# floor in place of the build's own (two builds side by side, say).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
openbox=no
if [ "${1:-}" = --openbox ]; then
    openbox=yes
    shift
fi
ensure_packages xvfb
[ "$openbox" = yes ] && ensure_packages openbox x11-utils
runs="${1:-20}"
build="$VELLMARCH_ROOT/build"

work="$(mktemp -d)"
trap 'kill "${openbox_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [ "$openbox" = yes ]; then
    HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    # Managing once it has named itself on the root window.
    for _ in $(seq 1 400); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
fi

"$build/bench/startup/vellmarch_startup" "$build/bench/startup/libvellmarch_first_paint_probe.so" "$runs" \
    "$build/bench/startup/vellmarch_bare_window" ${VELLMARCH_STARTUP_PROGRAMS:-"$build/app/vellmarch"}
