#!/usr/bin/env bash
# Draws the posture help page's pictures with ImageMagick: the seated typist
# from the side, the hands over the keyboard, and the page's background tile.
# Run it here after changing a drawing; the PNG files are committed.
set -euo pipefail
cd "$(dirname "$0")"
FONT=DejaVu-Sans
BOLD=DejaVu-Sans-Bold

# The typist from the side: feet flat, thighs level, back straight, forearms
# level with the keyboard, eyes on the copy and 50-70 cm from the screen.
convert -size 560x440 xc:white \
  -stroke '#8a8a8a' -strokewidth 3 -draw 'line 20,400 540,400' \
  -stroke '#7a4a21' -strokewidth 8 \
  -draw 'line 300,260 530,260' -draw 'line 515,260 515,400' \
  -stroke '#555555' -strokewidth 6 \
  -draw 'line 110,300 210,300' -draw 'line 110,300 100,160' \
  -draw 'line 160,300 160,370' -draw 'line 120,385 200,385' \
  -draw 'line 125,385 120,398' -draw 'line 195,385 200,398' \
  -stroke '#333333' -strokewidth 2 -fill '#3c3c3c' \
  -draw 'rectangle 450,150 462,250' -draw 'rectangle 430,250 485,258' \
  -fill '#9fd3ff' -draw 'polygon 452,155 460,155 460,245 452,245' \
  -fill '#dddddd' -draw 'polygon 305,252 365,252 368,258 302,258' \
  -fill '#f5f0dc' -draw 'polygon 375,252 395,190 402,192 384,258' \
  -stroke '#1f4fa0' -strokewidth 14 -fill none \
  -draw 'line 140,285 150,175' \
  -draw 'line 140,290 245,290' -draw 'line 245,290 250,392' \
  -draw 'line 150,185 170,245' -draw 'line 170,245 300,245' \
  -stroke '#1f4fa0' -strokewidth 10 -draw 'line 250,392 285,392' \
  -stroke '#c98e62' -strokewidth 2 -fill '#f2c9a0' \
  -draw 'circle 160,140 160,112' -draw 'ellipse 305,245 10,6 0,360' \
  -stroke '#c0392b' -strokewidth 2 -fill none \
  -draw 'stroke-dasharray 6 4 line 180,135 450,175' \
  -draw 'line 255,305 255,330' -draw 'line 255,330 280,330' \
  -stroke none -fill '#c0392b' -font "$FONT" -pointsize 15 \
  -draw "text 250,130 '50–70 cm'" \
  -draw "text 262,326 '90°'" \
  -fill '#1e8449' -font "$BOLD" -pointsize 15 \
  -draw "text 10,60 'egyenes hát'" \
  -draw "text 200,230 'vízszintes alkar'" \
  -draw "text 300,425 'a talp a padlón'" \
  -draw "text 330,305 'másolattartó'" \
  -stroke '#1e8449' -strokewidth 1 \
  -draw 'line 60,66 140,200' -draw 'line 330,420 275,398' \
  -draw 'line 390,290 392,232' \
  testtart.png

# The hands over the keyboard: fingers on the home row, thumbs over the
# space bar, wrists raised.
keys=""
for row in 0 1 2 3; do
  y=$((110 + row * 34))
  for col in $(seq 0 11); do
    x=$((40 + row * 12 + col * 38))
    keys+=" -draw 'roundrectangle $x,$y $((x + 32)),$((y + 28)) 4,4'"
  done
done
home=""
for x in 64 102 140 178 292 330 368 406; do
  home+=" -draw 'roundrectangle $x,178 $((x + 32)),206 4,4'"
done
eval convert -size 560x380 xc:white \
  -stroke "'#444444'" -strokewidth 2 -fill "'#d9d9d9'" \
  -draw "'roundrectangle 25,98 535,286 10,10'" \
  -fill "'#fdfdfd'" -strokewidth 1 $keys \
  -draw "'roundrectangle 150,248 400,276 4,4'" \
  -fill "'#ffe08a'" $home \
  -fill "'#333333'" -stroke none -font "$BOLD" -pointsize 16 \
  -draw "\"text 73,198 'A'\"" -draw "\"text 111,198 'S'\"" -draw "\"text 149,198 'D'\"" \
  -draw "\"text 187,198 'F'\"" -draw "\"text 302,198 'J'\"" -draw "\"text 339,198 'K'\"" \
  -draw "\"text 378,198 'L'\"" -draw "\"text 415,198 'É'\"" \
  -stroke "'#c98e62'" -strokewidth 2 -fill "'#f2c9a0'" \
  -draw "'ellipse 140,335 70,36 0,360'" -draw "'ellipse 360,335 70,36 0,360'" \
  -strokewidth 12 \
  -draw "'line 80,315 80,210'" -draw "'line 118,305 118,208'" \
  -draw "'line 156,305 156,208'" -draw "'line 194,315 194,210'" \
  -draw "'line 306,315 306,210'" -draw "'line 344,305 344,208'" \
  -draw "'line 382,305 382,208'" -draw "'line 420,315 420,210'" \
  -draw "'line 205,340 238,268'" -draw "'line 295,340 262,268'" \
  -stroke none -fill "'#1e8449'" -font "$BOLD" -pointsize 16 \
  -draw "\"text 25,30 'Alapsor: A S D F  –  J K L É'\"" \
  -draw "\"text 25,56 'A hüvelykujjak a szóköz fölött pihennek'\"" \
  -fill "'#c0392b'" -draw "\"text 25,82 'A csukló nem támaszkodik az asztalra'\"" \
  testtart2.png

# A quiet paper tile behind the page.
convert -size 64x64 xc:'#fbf8ef' \
  -fill '#f3eedd' -draw 'point 8,8' -draw 'point 40,24' -draw 'point 24,48' \
  -draw 'point 56,56' -draw 'point 12,36' -draw 'point 50,6' \
  bg.png
