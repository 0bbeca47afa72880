# A bare popup over the whole screen with the configured vertical gradient; the
# information page runs on top of it, and Cancel there ends the installer.
source "$(dirname "$0")/background_lib.sh"

bg_package gradient <<'TOML'
GradientEnabled = true
GradientTop = "#1040C0"
GradientBottom = "#C02010"
BackgroundCaption = false
AgreementMode = false
AgreementText = "Please read this first.\r\nSecond line."
TOML
start_installer gradient
expect_window "信息" 60 \
  1 "下一步(&N)" "Next button" \
  2 "取消(&C)" "Cancel button" \
  101 'Please read this first.\r\nSecond line.' "information text"
echo "$LISTING"
# 768 rows: 12 per band. Row 0 is the top colour, the last band the bottom
# colour, row 384 starts band 32: 16+89, 64-16, 192-89.
gradient_shown() {
  local x
  for x in 0 1023; do
    expect_pixel gradient $x 0 16,64,192
    expect_pixel gradient $x 11 16,64,192
    expect_pixel gradient $x 384 105,48,103
    expect_pixel gradient $x 767 192,32,16
  done
  # Band 1 rounds each channel on its own: 176/63 = 2.79, -32/63 = -0.51.
  expect_pixel gradient 0 12 19,63,189
}
eventually 30 shot_shows gradient gradient_shown
probe click --exe gradient.exe --caption "信息" --id 2 >/dev/null || fail "could not press Cancel"
installer_ends 1
log "done"
