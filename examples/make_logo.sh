#!/usr/bin/env bash
# Draws the example letterhead logo (400 by 200, opaque) with ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 400x200 xc:white \
  -fill '#1f4e79' -draw 'roundrectangle 10,10 390,190 30,30' \
  -fill white -draw 'circle 110,100 110,35' \
  -fill '#2e8b57' -draw 'circle 110,100 110,50' \
  -stroke white -strokewidth 14 -fill none -draw 'polyline 82,102 103,124 142,78' \
  -stroke none -fill white \
  -draw 'rectangle 205,60 360,76' -draw 'rectangle 205,92 330,108' -draw 'rectangle 205,124 345,140' \
  -strip PNG24:logo.png
