#!/usr/bin/env bash
# Makes the README's pictures of the real window under a virtual X display: the main window
# after "Picking Pockets" and after "Street Scene", the configuration dialog and the About box.
# Needs a build (scripts/start.sh or scripts/test.sh makes one).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages xvfb xauth xdotool imagemagick
program="$VELLMARCH_ROOT/build/app/vellmarch"
out="$VELLMARCH_ROOT/docs"
mkdir -p "$out"

display=:99
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$program_pid" "$xvfb" 2>/dev/null || true' EXIT
sleep 1

DISPLAY=$display "$program" &
program_pid=$!
window=""
for _ in $(seq 1 50); do
    window=$(DISPLAY=$display xdotool search --name "Vellmarch Events Generator" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 0.5

# Button positions inside the window: the panel, the group box and the button itself.
click() { DISPLAY=$display xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.7; }
# A window of W x H centred on the 1024 x 768 screen.
shoot() {
    local w=${2:-696} h=${3:-510}
    DISPLAY=$display import -window root -crop "${w}x${h}+$(((1024 - w) / 2))+$(((768 - h) / 2))" +repage "$out/$1"
}
key() { DISPLAY=$display xdotool key "$1"; sleep 0.7; }

click 80 44   # "Picking Pockets"
shoot main-window-pickpockets.png
# The pane's context menu on an item line (the fifth item), as a right click opens it.
DISPLAY=$display xdotool mousemove --window "$window" 250 133 click 3
sleep 0.7
shoot context-menu-roll-again.png
key Escape
click 80 76   # "Street Scene"
shoot main-window-streetscene.png
click 80 164  # "Configure...": the dialog opens on its first page
shoot configuration-dialog.png 366 298
key Return
click 80 308  # "About"
shoot about-box.png 586 349
key Return
echo "wrote the pictures in $out"
