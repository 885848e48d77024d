#!/usr/bin/env bash
# Draws the About box's pictures (the harbour at night, 262 x 228, and the name banner,
# 200 x 51) and the OK and Cancel glyphs of the dialogs into app/resources/. The results are
# committed and embedded in the program; run this again only to change them. Nothing is
# downloaded: ImageMagick and the DejaVu fonts come from Debian.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages imagemagick fonts-dejavu-core
serif_bold=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
[ -f "$serif_bold" ] || { echo "missing $serif_bold (Debian package fonts-dejavu-core)" >&2; exit 1; }

out="$VELLMARCH_ROOT/app/resources"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# No dates or other metadata in the files, so that drawing again gives the same bytes.
png_options=(-strip -define "png:exclude-chunks=date,time")
jpeg_options=(-strip -quality 90 -sampling-factor 4:2:0 -interlace none)

# A fixed pseudo-random sequence (a linear congruential generator): the stars and the lit
# windows fall in the same places at every run, whatever awk or shell is installed.
seed=20240317
next_random() { # next_random N: sets $random to a number in [0, N)
    seed=$(((seed * 1103515245 + 12345) % 2147483648))
    random=$(((seed / 65536) % $1))
}

# ---- The illustration: Vellmarch's harbour under the moon --------------------------------

width=262
height=228
horizon=158 # the quay's edge; the water lies below

# Stars, fainter towards the horizon.
stars=""
for _ in $(seq 1 70); do
    next_random "$width"
    x=$random
    next_random 110
    y=$random
    next_random 3
    size=$random
    if [ "$y" -lt 45 ]; then shade="#fffbe8"; elif [ "$y" -lt 80 ]; then shade="#d9d4f0"; else shade="#9e97c4"; fi
    if [ "$size" -eq 0 ]; then
        stars+=" fill '$shade' circle $x,$y $((x + 1)),$y"
    else
        stars+=" fill '$shade' point $x,$y"
    fi
done

# Far skyline: the upper wards on the hill, one flat silhouette.
far_skyline="fill '#241f45' polygon 0,$horizon 0,104 14,104 14,96 22,88 30,96 30,100 44,100 44,92 \
50,92 50,80 54,74 58,80 58,92 70,92 70,98 84,98 84,86 92,78 100,86 100,100 112,100 112,90 \
118,90 118,60 121,50 124,60 124,90 134,90 134,96 146,96 146,84 154,84 160,76 166,84 166,98 \
180,98 180,104 262,104 262,$horizon"
# The castle's dome and a tower on the hill, drawn over the line.
far_skyline+=" fill '#241f45' ellipse 196,104 18,14 180,360 rectangle 194,82 198,92 \
rectangle 226,74 236,104 polygon 224,74 231,62 238,74"

# Near buildings along the quay: steep roofs, chimneys and a watch tower.
near="fill '#0f0d22' polygon 0,$horizon 0,112 10,100 20,112 20,106 34,94 48,106 48,118 \
52,118 52,108 60,100 68,108 68,120 78,120 78,110 86,102 94,110 94,124 100,124 100,116 \
104,116 104,108 110,108 110,116 116,116 116,126 130,126 130,114 138,106 146,114 146,128 \
160,128 160,$horizon"
near+=" rectangle 24,96 28,104 rectangle 84,98 88,106 rectangle 140,104 144,110"
near+=" fill '#0f0d22' rectangle 166,100 184,$horizon polygon 163,100 175,84 187,100"

# Lit windows: rows of small panes, some dark.
windows=""
for column in 4 14 26 38 56 62 72 82 90 104 120 134 150 170 178; do
    for row in 118 128 138 148; do
        next_random 5
        if [ "$random" -lt 2 ]; then
            windows+=" fill '#ffcb5c' rectangle $column,$row $((column + 3)),$((row + 4))"
        elif [ "$random" -eq 2 ]; then
            windows+=" fill '#c9822e' rectangle $column,$row $((column + 3)),$((row + 4))"
        fi
    done
done
windows+=" fill '#ffe08a' rectangle 173,88 177,94" # the tower's lantern room

# The quay and the jetty with its little lighthouse on the right.
quay="fill '#1b1730' rectangle 0,$horizon 188,$((horizon + 6)) \
fill '#1b1730' rectangle 214,$((horizon - 2)) 262,$((horizon + 4)) \
fill '#0f0d22' polygon 238,$((horizon - 2)) 241,118 249,118 252,$((horizon - 2)) \
fill '#6e2a3a' polygon 240,134 250,134 250.5,140 239.5,140 \
fill '#fff2b0' rectangle 241,110 249,118 fill '#0f0d22' polygon 239,110 245,102 251,110"

# A ship at anchor: hull, masts, furled yards.
ship="fill '#07060f' polygon 40,190 124,190 116,202 50,202 \
stroke '#07060f' stroke-width 2 line 70,190 70,150 line 98,190 98,158 \
stroke-width 1 line 60,160 80,160 line 62,170 78,170 line 90,166 106,166 line 90,176 106,176 \
line 70,150 124,188 line 40,188 70,152 stroke none fill '#ffcb5c' rectangle 112,193 114,195"

# Lamp posts on the quay.
lamps=""
for x in 16 112 150 222; do
    lamps+=" fill '#0a0916' rectangle $x,$((horizon - 18)) $((x + 1)),$horizon fill '#ffd27a' circle $x,$((horizon - 20)) $((x + 2)),$((horizon - 20))"
done

convert -size "${width}x${height}" gradient:'#05081f-#3d2d5c' \
    \( -size "${width}x$((height - horizon))" gradient:'#1a1f45-#04050c' \) -geometry "+0+$horizon" -composite \
    -draw "$stars" \
    \( -size "${width}x${height}" xc:none -fill '#f6efc6a0' -draw "circle 196,42 196,74" -blur 0x14 \) -composite \
    -fill '#f6efc6' -draw "circle 196,42 196,60" \
    -fill '#ddd3a6' -draw "circle 190,37 190,41 circle 202,48 202,51 circle 199,34 199,36" \
    -draw "$far_skyline" -draw "$near" -draw "$windows" -draw "$quay" \
    \( -size "${width}x${height}" xc:none -fill '#fff6c838' \
    -draw "polygon 245,114 150,88 150,104" -blur 0x3 \) -composite \
    \( -size "${width}x${height}" xc:none -fill '#ffc06080' \
    -draw "circle 16,138 16,148 circle 112,138 112,148 circle 150,138 150,148 circle 222,138 222,148 circle 245,114 245,126" \
    -blur 0x6 \) -composite \
    -draw "$lamps" \
    \( -size "${width}x${height}" xc:none -fill '#f6efc6b0' \
    -draw "rectangle 186,168 206,169 rectangle 180,176 212,177 rectangle 188,184 204,185 rectangle 176,192 214,193 rectangle 190,200 202,201 rectangle 184,210 208,211 rectangle 192,220 200,221" \
    -fill '#ffc06070' \
    -draw "rectangle 14,166 18,168 rectangle 12,176 20,177 rectangle 15,186 17,187 rectangle 148,168 152,169 rectangle 146,178 154,179 rectangle 220,166 224,168 rectangle 218,176 226,177 rectangle 221,188 223,189" \
    -blur 0x1 \) -composite \
    -draw "$ship" \
    "${jpeg_options[@]}" "$work/illustration.jpg"

# ---- The banner: the town's name in gold on the night sky --------------------------------

convert -size 51x200 gradient:'#0b0f2e-#3a2757' -rotate -90 \
    -fill '#0a0a1e' -draw "polygon 1,49 1,44 6,44 10,39 14,44 20,44 20,41 24,41 24,44 172,44 172,42 \
176,37 180,42 180,44 199,44 199,49" \
    -fill '#ffcb5c' -draw "rectangle 11,43 12,44 rectangle 177,42 178,43" \
    -fill none -stroke '#c9a24a' -strokewidth 1 -draw "rectangle 0.5,0.5 199.5,50.5" \
    -stroke none \( -size 200x51 xc:none -fill '#f6efc6' -draw "circle 20,23 20,11" \
    \( -size 200x51 xc:none -fill black -draw "circle 25,19 25,8" \) -compose DstOut -composite \) \
    -compose Over -composite \
    -font "$serif_bold" -pointsize 27 -gravity center \
    -fill '#000000' -annotate +18-1 'Vellmarch' \
    -fill '#e9c46a' -annotate +17-2 'Vellmarch' \
    "${jpeg_options[@]}" "$work/banner.jpg"

# ---- The glyphs of the OK and Cancel buttons ---------------------------------------------

convert -size 16x16 xc:none -fill none -stroke '#008000' -strokewidth 2.5 \
    -draw "stroke-linecap round stroke-linejoin round polyline 2.5,8.5 6.5,12.5 13.5,3.5" \
    "${png_options[@]}" "PNG32:$work/ok.png"
convert -size 16x16 xc:none -fill none -stroke '#d00000' -strokewidth 2.5 \
    -draw "stroke-linecap round line 3.5,3.5 12.5,12.5 line 12.5,3.5 3.5,12.5" \
    "${png_options[@]}" "PNG32:$work/cancel.png"

for file in illustration.jpg banner.jpg ok.png cancel.png; do
    install -m 644 "$work/$file" "$out/$file"
    echo "wrote $out/$file ($(identify -format '%wx%h' "$out/$file"))"
done
