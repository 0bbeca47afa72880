# A gradient whose top is a system colour (COLOR_BTNFACE with bit 31 set)
# starts at the user's button-face colour: the same grey as the face of the
# information page in front of it.
source "$(dirname "$0")/background_lib.sh"

bg_package syscolour <<'TOML'
GradientEnabled = true
GradientTop = "btnface"
GradientBottom = "#000000"
BackgroundCaption = false
AgreementText = "Information"
TOML
start_installer syscolour
probe wait --exe syscolour.exe --caption "信息" --timeout 60 >/dev/null || fail "no information page"
face_shown() {
  local face
  face=$(pixel syscolour 790 530)  # the page's face, right of its text box
  log "button face: $face"
  [ "$face" != 0,0,0 ] || fail "no page face at 790,530"
  expect_pixel syscolour 0 0 "$face"
  expect_pixel syscolour 1023 11 "$face"
  expect_pixel syscolour 0 767 0,0,0
}
eventually 30 shot_shows syscolour face_shown
probe click --exe syscolour.exe --caption "信息" --id 2 >/dev/null || fail "could not press Cancel"
installer_ends 1
log "done"
