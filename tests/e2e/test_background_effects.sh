# Transition effects change how the background appears, not what it ends as:
# a run with effects for the title and the picture ends with the same image
# as one without; a tiled picture covers the whole window. Screenshots:
# pictures-plain.png, pictures-effects.png, pictures-tiled.png.
source "$(dirname "$0")/background_lib.sh"

make_pictures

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
# Top right without offsets.
expect_pixel pictures-plain 824 0 255,128,0
expect_pixel pictures-plain 1023 99 255,128,0
not_pixel pictures-plain 823 0 255,128,0
# The top 180 rows hold the title and the picture; the wizard (with its
# blinking caret) is below them.
for shot in pictures-plain pictures-effects; do
  convert "$E2E_OUT/$shot.png" -crop 1024x180+0+0 +repage "$E2E_OUT/$shot-top.png"
done
differing=$(compare -metric AE "$E2E_OUT/pictures-plain-top.png" "$E2E_OUT/pictures-effects-top.png" null: 2>&1)
expect_eq "$differing" 0 "pixels differing between the runs with and without effects"

# Tiled: the picture covers everything from the top-left corner.
run_picture pictures-tiled 'BitmapTiled = true'
for at in "0 0" "199 99" "200 100" "1023 767" "600 20"; do
  expect_pixel pictures-tiled $at 255,128,0
done

log "done"
