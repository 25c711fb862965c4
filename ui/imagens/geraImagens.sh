#!/usr/bin/env bash
# Draws the program's icon (16, 32, 48, 64, 128 px PNG with alpha, a .ico and the same drawing as SVG for the
# desktop's scalable icon) and the banner picture (86 x 58 JPEG). The results are committed; run again only to
# change the drawings.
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
for t in 16 32 48 64 128; do
  convert icone256.png -filter Lanczos -resize ${t}x${t} -depth 8 -define png:exclude-chunks=date,time \
    PNG32:icone${t}.png
done
convert icone16.png icone32.png icone48.png icone64.png apuradorDifal.ico
rm icone256.png

# The same drawing for the desktop's scalable icon.
cat >icone.svg <<FIM
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <polygon points="${mapa% }" fill="#1f8a3a" stroke="#0f5a22" stroke-width="6" stroke-linejoin="round"/>
  <polygon points="118,110 150,86 182,110 150,134" fill="#f4c300"/>
  <rect x="104" y="150" width="146" height="86" rx="18" ry="18" fill="#123f8c" stroke="white" stroke-width="6"/>
  <text x="114" y="206" font-family="DejaVu Sans" font-weight="bold" font-size="44" fill="white">NF-e</text>
</svg>
FIM

# The banner picture: the emblem kept inside the 79 columns the banner shows.
convert -size 86x58 xc:white \
  -fill '#1f8a3a' -stroke '#0f5a22' -strokewidth 1 -draw "roundrectangle 3,3 75,54 8,8" \
  -fill '#f4c300' -stroke none -draw "polygon 39,7 71,29 39,51 7,29" \
  -fill '#123f8c' -draw "circle 39,29 39,13" \
  -fill white -font DejaVu-Sans-Bold -pointsize 12 -gravity northwest -annotate +20+21 'NF-e' \
  -units PixelsPerInch -density 96 -quality 92 -sampling-factor 4:2:0 banner.jpg
