#!/usr/bin/env bash
# Runs a test program in the real window system: a virtual X display with openbox managing
# it, as on many light desktops, so that frames, decorations and focus are a window
# manager's. Exits 77 (a skip for CTest) when Xvfb or openbox is not installed.
set -euo pipefail
program="$1"
shift
for tool in Xvfb openbox xprop xwininfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed (Debian packages xvfb, openbox, x11-utils): the window manager tests skip"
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

# A display number of its own, so that runs side by side never meet.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 400); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
# openbox is managing once it has named itself on the root window (a busy machine may take
# its time).
managing=no
for _ in $(seq 1 400); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        managing=yes
        break
    fi
    sleep 0.05
done
[ "$managing" = yes ] || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }

QT_QPA_PLATFORM=xcb "$program" "$@"
