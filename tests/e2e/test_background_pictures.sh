# The background picture at its place, the title with its shadow and the
# banner, the wizard's side picture; the temporary folder keeps nothing of
# the picture archive. Screenshots: pictures-*.png.
source "$(dirname "$0")/background_lib.sh"

# Solid pictures make their place easy to find: 200 x 100 orange, the side
# picture 162 x 314 green.
convert -size 200x100 xc:'#FF8000' BMP3:"$E2E_OUT/orange.bmp" || fail "convert"
convert -size 800x600 xc:'#FF8000' BMP3:"$E2E_OUT/large.bmp" || fail "convert"
convert -size 162x314 xc:'#20A040' BMP3:"$E2E_OUT/green.bmp" || fail "convert"
PICTURE=orange.bmp

temp_folder() {  # the Windows temporary folder of the prefix
  local t
  t=$("$WINE" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
  "$WINE" winepath -u "$t" 2>/dev/null
}
TEMP_DIR=$(temp_folder)
log "temporary folder $TEMP_DIR"
[ -d "$TEMP_DIR" ] || fail "no temporary folder"

# run_picture NAME SETTINGS: builds, starts, waits for the wizard, takes a
# screenshot NAME.png, cancels.
run_picture() {
  make_package "$1" "$(printf '[settings]\nProductName = "Picture Test"\nBackgroundCaption = false\n%s\n[pictures]\nbackground = "%s"\ndialog = "green.bmp"\n' "$2" "$PICTURE")"
  start_installer "$1"
  probe wait --caption "选择目的位置" --timeout 60 >/dev/null || fail "no wizard for $1"
  sleep 1
  screenshot "$1"
  ls -A "$TEMP_DIR" >"$E2E_OUT/$1-temp.txt"
  grep -qi -e '~SETUP.BMP' -e 'dialog.bmp' "$E2E_OUT/$1-temp.txt" && fail "pictures left in the temporary folder during $1"
  probe click --caption "选择目的位置" --id 2 >/dev/null || fail "could not cancel $1"
  installer_ends 1
}

# Top left at (10, 300) on a white plain background; title red with a grey
# shadow 2 pixels away, banner black (its shadow is white).
run_picture pictures-top-left 'BackgroundColor = "#FFFFFF"
GradientEnabled = false
BitmapPosition = 1
BitmapOffsetX = 10
BitmapOffsetY = 300
BackgroundTitle = "Title Test"
TitleColor = "#FF0000"
TitleFont = "Arial"
TitleFontSize = 40
TextShadow = true
ShowBanner = true'
expect_pixel pictures-top-left 10 300 255,128,0
expect_pixel pictures-top-left 209 399 255,128,0
expect_pixel pictures-top-left 9 300 255,255,255
expect_pixel pictures-top-left 210 399 255,255,255
colours() {  # shot WxH+X+Y: the distinct colours of a part of the screenshot
  convert "$E2E_OUT/$1.png" -crop "$2" +repage -unique-colors txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | sort -u
}
title=$(colours pictures-top-left 300x60+20+20)
echo "$title" | grep -q '#FF0000' || fail "no red title text: $title"
echo "$title" | grep -q '#808080' || fail "no grey title shadow: $title"
# The banner sits at the bottom right corner, black on white.
colours pictures-top-left 200x40+824+728 | grep -q '#000000' || fail "no banner text"
# The side picture is in the wizard.
colours pictures-top-left 1024x768+0+0 | grep -q '#20A040' || fail "no side picture in the wizard"

not_pixel() {  # shot x y R,G,B
  [ "$(pixel "$1" "$2" "$3")" != "$4" ] || fail "pixel $2,$3 of $1 is $4"
}

# Centred (800 x 600, larger than the wizard over it), on the gradient; the
# title without shadow, white as the background colour is not white.
PICTURE=large.bmp
run_picture pictures-centre 'BitmapPosition = 0
BackgroundColor = "#000080"
TitleColor = "auto"
BackgroundTitle = "No Shadow"
TextShadow = false'
PICTURE=orange.bmp
expect_pixel pictures-centre 112 84 255,128,0
expect_pixel pictures-centre 911 683 255,128,0
not_pixel pictures-centre 111 84 255,128,0
not_pixel pictures-centre 911 684 255,128,0
colours pictures-centre 300x60+20+20 | grep -q '#FFFFFF' || fail "no white title"
colours pictures-centre 300x60+20+20 | grep -q '#000000' && fail "a shadow without TextShadow"

run_picture pictures-bottom-right 'BitmapPosition = 3
BitmapOffsetX = 10
BitmapOffsetY = 20'
expect_pixel pictures-bottom-right 1013 747 255,128,0
expect_pixel pictures-bottom-right 814 648 255,128,0
not_pixel pictures-bottom-right 1014 747 255,128,0
not_pixel pictures-bottom-right 813 648 255,128,0

# Tiled: the picture covers everything from the top-left corner.
run_picture pictures-tiled 'BitmapTiled = true'
for at in "0 0" "199 99" "200 100" "1023 767" "600 20"; do
  expect_pixel pictures-tiled $at 255,128,0
done

# Effects change how the image appears, not what it ends as.
run_picture pictures-plain 'BitmapPosition = 2
BackgroundTitle = "Effects"'
run_picture pictures-effects 'BitmapPosition = 2
BackgroundTitle = "Effects"
EffectsEnabled = true
TitleEffect = 35
TitleEffectCell = 8
TitleEffectDelay = 1
TitleEffectBatch = 20
BitmapEffect = 26
BitmapEffectCell = 10
BitmapEffectDelay = 1
BitmapEffectBatch = 10'
# The top 180 rows hold the title and the picture; the wizard (with its
# blinking caret) is below them.
for shot in pictures-plain pictures-effects; do
  convert "$E2E_OUT/$shot.png" -crop 1024x180+0+0 +repage "$E2E_OUT/$shot-top.png"
done
differing=$(compare -metric AE "$E2E_OUT/pictures-plain-top.png" "$E2E_OUT/pictures-effects-top.png" null: 2>&1)
expect_eq "$differing" 0 "pixels differing between the runs with and without effects"

ls -A "$TEMP_DIR" >"$E2E_OUT/temp-after.txt"
grep -qi -e '~SETUP.BMP' -e 'dialog.bmp' "$E2E_OUT/temp-after.txt" && fail "pictures left in the temporary folder"
log "done"
