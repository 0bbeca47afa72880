# BackgroundCaption keeps the window's caption bar and frame; without the
# gradient the client area is the plain BackgroundColor, also after the
# first paint's reveal with effects.
source "$(dirname "$0")/background_lib.sh"

bg_package caption <<'TOML'
GradientEnabled = false
GradientTop = "#FF0000"
GradientBottom = "#FF0000"
BackgroundColor = "#208040"
BackgroundCaption = true
EffectsEnabled = true
AgreementText = "Information"
TOML
start_installer caption
probe wait --exe caption.exe --caption "信息" --timeout 60 >/dev/null || fail "no information page"
background=$(probe wait --exe caption.exe --caption "安装" --timeout 30) || fail "no background window with the caption 安装"
echo "$background"
# The caption bar covers the top rows; below it the plain colour, not the gradient.
caption_shown() {
  local top
  top=$(pixel caption 512 6)
  [ "$top" != 32,128,64 ] || fail "no caption bar at the top: $top"
  expect_pixel caption 60 120 32,128,64
  expect_pixel caption 960 700 32,128,64
}
eventually 30 shot_shows caption caption_shown
probe click --exe caption.exe --caption "信息" --id 2 >/dev/null || fail "could not press Cancel"
installer_ends 1
log "done"
