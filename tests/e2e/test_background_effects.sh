# Transition effects change how the background appears, not what it ends as:
# a run with effects for the title and the picture ends with the same image
# as one without; a tiled picture covers the whole window. Screenshots:
# pictures-plain.png, pictures-effects.png, pictures-tiled.png.
source "$(dirname "$0")/background_lib.sh"

make_pictures

# The top 180 rows hold the title and the picture; the wizard (with its
# blinking caret) is below them.
top_rows() {  # shot: its top rows as SHOT-top.png
  convert "$E2E_OUT/$1.png" -crop 1024x180+0+0 +repage "$E2E_OUT/$1-top.png"
}
differing_pixels() {  # picture picture
  compare -metric AE "$E2E_OUT/$1" "$E2E_OUT/$2" null: 2>&1
}
# The picture top right without offsets, and the top rows as in the shot
# before: the reference for the run with effects is a finished one.
plain_shown() {
  expect_pixel pictures-plain 824 0 255,128,0
  expect_pixel pictures-plain 1023 99 255,128,0
  not_pixel pictures-plain 823 0 255,128,0
  top_rows pictures-plain
  local differing=none
  [ -f "$E2E_OUT/pictures-plain-before.png" ] &&
    differing=$(differing_pixels pictures-plain-top.png pictures-plain-before.png)
  cp "$E2E_OUT/pictures-plain-top.png" "$E2E_OUT/pictures-plain-before.png"
  expect_eq "$differing" 0 "top rows of the plain run the same as in the shot before"
}
same_top_as_plain() {
  top_rows pictures-effects
  expect_eq "$(differing_pixels pictures-plain-top.png pictures-effects-top.png)" 0 \
    "pixels differing between the runs with and without effects"
}
tiled_shown() {  # the picture covers everything from the top-left corner
  local at
  for at in "0 0" "199 99" "200 100" "1023 767" "600 20"; do
    expect_pixel pictures-tiled $at 255,128,0
  done
}

run_picture pictures-plain 'BitmapPosition = 2
BackgroundTitle = "Effects"' plain_shown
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
BitmapEffectBatch = 10' same_top_as_plain
run_picture pictures-tiled 'BitmapTiled = true' tiled_shown

log "done"
