#!/usr/bin/env bash
# Makes the README's picture of the real window on a dark desktop: openbox on a virtual X
# display, Qt's GTK platform theme with GTK's dark Adwaita, the main window after "Picking
# Pockets". The window follows the dark theme; the pane stays paper.
# Needs a build (scripts/start.sh or scripts/test.sh makes one).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages xvfb xauth openbox x11-utils xdotool imagemagick qt6-gtk-platformtheme
program="$VELLMARCH_ROOT/build/app/vellmarch"
out="$VELLMARCH_ROOT/docs"
mkdir -p "$out"

work="$(mktemp -d)"
cleanup() {
    kill "${program_pid:-}" "${openbox_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark "$program" &
program_pid=$!
window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --name "Vellmarch Events Generator" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 1.5 # the window manager frames and centres it
# The window, frame included, is 696 x 510 in the middle of the screen.
shot="$out/dark-desktop-paper-pane.png"
shoot() { import -window root -crop "696x510+$(((1024 - 696) / 2))+$(((768 - 510) / 2))" +repage "$shot"; }
# Rolled again until a red special item shows, so that the picture has every ink of a list.
xdotool windowactivate --sync "$window"
for _ in $(seq 1 30); do
    xdotool key ctrl+1
    sleep 0.5
    shoot
    red=$(convert "$shot" -fx 'r > 0.6 && g < 0.15 && b < 0.15 ? 1 : 0' -format '%[fx:mean*w*h]' info:)
    [ "${red%.*}" -gt 20 ] && break
done
echo "wrote $out/dark-desktop-paper-pane.png"
