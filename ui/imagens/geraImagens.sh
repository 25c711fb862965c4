#!/usr/bin/env bash
# Draws the program's icon (16, 32, 48, 64 px PNG with alpha, plus a .ico) and the banner picture
# (86 x 58 JPEG). The results are committed; run again only to change the drawings.
set -euo pipefail
cd "$(dirname "$0")"

# A rough outline of the country on a 256 x 256 canvas.
mapa="120,14 146,34 172,36 196,22 210,50 224,62 256,66 282,84 314,110 304,140 284,170 266,196 260,230 238,256
 212,268 194,290 174,316 158,332 146,314 150,286 132,266 118,240 92,222 80,194 48,186 12,166 8,140 26,120
 38,94 32,66 56,54 82,48 96,20"
mapa=$(echo "$mapa" | awk '{for (i = 1; i <= NF; i++) { split($i, p, ","); printf "%d,%d ", p[1] * 0.74 + 8, p[2] * 0.74 + 4 }}')

convert -size 256x256 xc:none \
  -fill '#1f8a3a' -stroke '#0f5a22' -strokewidth 6 -draw "polygon $mapa" \
  -fill '#f4c300' -stroke none -draw "polygon 118,110 150,86 182,110 150,134" \
  -fill '#123f8c' -stroke white -strokewidth 6 -draw "roundrectangle 104,150 250,236 18,18" \
  -fill white -stroke none -font DejaVu-Sans-Bold -pointsize 44 -gravity northwest -annotate +114+164 'NF-e' \
  icone256.png
for t in 16 32 48 64; do
  convert icone256.png -filter Lanczos -resize ${t}x${t} -depth 8 PNG32:icone${t}.png
done
convert icone16.png icone32.png icone48.png icone64.png apuradorDifal.ico
rm icone256.png

# The banner picture: the emblem kept inside the 79 columns the banner shows.
convert -size 86x58 xc:white \
  -fill '#1f8a3a' -stroke '#0f5a22' -strokewidth 1 -draw "roundrectangle 3,3 75,54 8,8" \
  -fill '#f4c300' -stroke none -draw "polygon 39,7 71,29 39,51 7,29" \
  -fill '#123f8c' -draw "circle 39,29 39,13" \
  -fill white -font DejaVu-Sans-Bold -pointsize 12 -gravity northwest -annotate +20+21 'NF-e' \
  -units PixelsPerInch -density 96 -quality 92 -sampling-factor 4:2:0 banner.jpg
