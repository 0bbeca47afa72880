# The background picture at its place, the title with its shadow and the
# banner, the wizard's side picture; the temporary folder keeps nothing of
# the picture archive. Screenshots: pictures-*.png.
source "$(dirname "$0")/background_lib.sh"

make_pictures

# Top left at (10, 300) on a white plain background; title red with a grey
# shadow 2 pixels away, banner black (its shadow is white).
top_left_shown() {
  expect_pixel pictures-top-left 10 300 255,128,0
  expect_pixel pictures-top-left 209 399 255,128,0
  expect_pixel pictures-top-left 9 300 255,255,255
  expect_pixel pictures-top-left 210 399 255,255,255
  local title
  title=$(colours pictures-top-left 300x60+20+20)
  echo "$title" | grep -q '#FF0000' || fail "no red title text: $title"
  echo "$title" | grep -q '#808080' || fail "no grey title shadow: $title"
  # The banner sits at the bottom right corner, black on white.
  colours pictures-top-left 200x40+824+728 | grep -q '#000000' || fail "no banner text"
  # The side picture is in the wizard.
  colours pictures-top-left 1024x768+0+0 | grep -q '#20A040' || fail "no side picture in the wizard"
}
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
ShowBanner = true' top_left_shown

# Centred (800 x 600, larger than the wizard over it), on the gradient; the
# title without shadow, white as the background colour is not white.
centre_shown() {
  expect_pixel pictures-centre 112 84 255,128,0
  expect_pixel pictures-centre 911 683 255,128,0
  not_pixel pictures-centre 111 84 255,128,0
  not_pixel pictures-centre 911 684 255,128,0
  colours pictures-centre 300x60+20+20 | grep -q '#FFFFFF' || fail "no white title"
  colours pictures-centre 300x60+20+20 | grep -q '#000000' && fail "a shadow without TextShadow"
  return 0
}
PICTURE=large.bmp
run_picture pictures-centre 'BitmapPosition = 0
BackgroundColor = "#000080"
TitleColor = "auto"
BackgroundTitle = "No Shadow"
TextShadow = false' centre_shown
PICTURE=orange.png

bottom_right_shown() {
  expect_pixel pictures-bottom-right 1013 747 255,128,0
  expect_pixel pictures-bottom-right 814 648 255,128,0
  not_pixel pictures-bottom-right 1014 747 255,128,0
  not_pixel pictures-bottom-right 813 648 255,128,0
}
run_picture pictures-bottom-right 'BitmapPosition = 3
BitmapOffsetX = 10
BitmapOffsetY = 20' bottom_right_shown

bottom_left_shown() {
  expect_pixel pictures-bottom-left 30 663 255,128,0
  expect_pixel pictures-bottom-left 229 762 255,128,0
  not_pixel pictures-bottom-left 29 663 255,128,0
  not_pixel pictures-bottom-left 30 763 255,128,0
}
run_picture pictures-bottom-left 'BitmapPosition = 4
BitmapOffsetX = 30
BitmapOffsetY = 5' bottom_left_shown

ls -A "$TEMP_DIR" >"$E2E_OUT/temp-after.txt"
grep -qi -e '~SETUP.BMP' -e 'dialog.bmp' "$E2E_OUT/temp-after.txt" && fail "pictures left in the temporary folder"
log "done"
