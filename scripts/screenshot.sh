#!/usr/bin/env bash
# Makes the README's pictures of the real window under a virtual X display: the main window
# after "Picking Pockets" and after "Street Scene", the configuration dialog, the About box,
# and a street scene beside its players' copy as LibreOffice shows the saved file.
# Needs a build (scripts/start.sh or scripts/test.sh makes one).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages xvfb xauth xdotool imagemagick xclip libreoffice-writer-nogui poppler-utils fonts-dejavu-core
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

# The players' copy: street scenes rolled until a secret shows near the top of the pane, the
# pane shot as the game master sees it, the players' copy saved by Ctrl+Shift+S and shown
# as LibreOffice lays the file out, the two side by side.
work=$(mktemp -d)
trap 'kill "$program_pid" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
click 400 300 # into the pane, where the keys go
for _ in $(seq 1 200); do
    DISPLAY=$display xdotool key ctrl+2 ctrl+Home ctrl+a ctrl+c
    sleep 0.3
    top=$(DISPLAY=$display xclip -selection clipboard -o 2>/dev/null | head -n 16 || true)
    if grep -qE "\(Thief level|\(Cleric of|actually dead" <<<"$top"; then
        break
    fi
done
DISPLAY=$display xdotool key ctrl+Home
sleep 0.5
DISPLAY=$display import -window root -crop "696x510+164+129" +repage "$work/before.png"
DISPLAY=$display xdotool key ctrl+shift+s
sleep 1
DISPLAY=$display xdotool key ctrl+a type "$work/players.rtf"
DISPLAY=$display xdotool key Return
for _ in $(seq 1 50); do
    [ -s "$work/players.rtf" ] && break
    sleep 0.2
done
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf --outdir "$work" \
    "$work/players.rtf" >/dev/null 2>&1
pdftoppm -png -r 110 -singlefile "$work/players.pdf" "$work/players"
# The page's text with a margin of paper around it, as large as the window beside it.
convert "$work/players.png" -trim +repage -bordercolor white -border 24 -background white \
    -gravity northwest -extent 696x510 -bordercolor "#888888" -border 1 "$work/after.png"
label() {
    convert -size "$1x30" -background white -fill black -gravity center -font DejaVu-Sans -pointsize 15 \
        label:"$2" "$3"
}
label 696 "The game master's pane" "$work/left-label.png"
label 698 "The players' copy (Save Players' Copy..., read in LibreOffice)" "$work/right-label.png"
convert "$work/left-label.png" "$work/before.png" -background white -append "$work/left.png"
convert "$work/right-label.png" "$work/after.png" -background white -append "$work/right.png"
convert "$work/left.png" \( -size 16x1 xc:white \) "$work/right.png" -background white -gravity north \
    +append "$out/players-copy.png"
echo "wrote the pictures in $out"
