# Steps the background and agreement tests share, on top of lib.sh: a package
# from a few [settings] lines, the installer's start and end, screen pixels and
# keys sent to a window.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# bg_package NAME: the [settings] lines come on stdin; the package is NAME.exe.
bg_package() {
  make_package "$1" "$(printf '[settings]\nProductName = "Background Test"\n'; cat)"
}

start_installer() { start_program "$E2E_OUT/$1.exe"; installer_pid=$STARTED_PID; }

# The installer must end by itself; with an expected exit code, with that one
# (1: the user cancelled or declined).
installer_ends() {  # [exit-code]
  wait_exit "$installer_pid" 30 || fail "the installer is still running"
  log "exit code $EXIT_CODE"
  [ $# -eq 0 ] || expect_eq "$EXIT_CODE" "$1" "exit code"
}

# After the page was accepted: the wizard takes over; cancelling it ends the
# installer with 1.
cancel_wizard_if_shown() {
  if probe wait --caption "选择目的位置" --timeout 5 >/dev/null; then
    probe click --caption "选择目的位置" --id 2 >/dev/null
    installer_ends 1
  else
    installer_ends
  fi
}

expect_control() {  # probe-output id text
  expect_eq "$(control_text "$1" "$2")" "$3" "control $2"
}

# pixel SHOT X Y prints "R,G,B" of the screenshot SHOT.png.
pixel() {
  local at="p{$2,$3}"
  convert "$E2E_OUT/$1.png" -format \
    "%[fx:int(255*$at.r+0.5)],%[fx:int(255*$at.g+0.5)],%[fx:int(255*$at.b+0.5)]" info:
}

expect_pixel() {  # shot x y R,G,B
  expect_eq "$(pixel "$1" "$2" "$3")" "$4" "pixel $2,$3 of $1"
}

# Keys go to the X window of the top-level window with this caption (the test
# helper presses buttons, but the keyboard needs the X window).
press_key() {  # caption key
  local id
  id=$(xdotool search --name "^$1\$" | head -1)
  [ -n "$id" ] || fail "no X window named $1"
  xdotool key --window "$id" "$2"
  log "pressed $2 in $1"
}

# The picture tests (test_background_pictures, test_background_effects) share these.
temp_folder() {  # the Windows temporary folder of the prefix
  local t
  t=$("$WINE" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
  "$WINE" winepath -u "$t" 2>/dev/null
}

# make_pictures: solid pictures make their place easy to find, in the formats
# the builder converts: orange.png 200 x 100, large.bmp 800 x 600 orange, the
# side picture green.gif 162 x 314 green; PICTURE names the background
# picture run_picture uses; TEMP_DIR is the prefix's temporary folder.
make_pictures() {
  convert -size 200x100 xc:'#FF8000' "$E2E_OUT/orange.png" || fail "convert"
  convert -size 800x600 xc:'#FF8000' BMP3:"$E2E_OUT/large.bmp" || fail "convert"
  convert -size 162x314 xc:'#20A040' "$E2E_OUT/green.gif" || fail "convert"
  PICTURE=orange.png
  TEMP_DIR=$(temp_folder)
  log "temporary folder $TEMP_DIR"
  [ -d "$TEMP_DIR" ] || fail "no temporary folder"
}

# run_picture NAME SETTINGS: builds, starts, waits for the wizard, takes a
# screenshot NAME.png, cancels.
run_picture() {
  make_package "$1" "$(printf '[settings]\nProductName = "Picture Test"\nBackgroundCaption = false\n%s\n[pictures]\nbackground = "%s"\ndialog = "green.gif"\n' "$2" "$PICTURE")"
  start_installer "$1"
  probe wait --caption "选择目的位置" --timeout 60 >/dev/null || fail "no wizard for $1"
  sleep 1
  screenshot "$1"
  ls -A "$TEMP_DIR" >"$E2E_OUT/$1-temp.txt"
  grep -qi -e '~SETUP.BMP' -e 'dialog.bmp' "$E2E_OUT/$1-temp.txt" && fail "pictures left in the temporary folder during $1"
  probe click --caption "选择目的位置" --id 2 >/dev/null || fail "could not cancel $1"
  installer_ends 1
}

colours() {  # shot WxH+X+Y: the distinct colours of a part of the screenshot
  convert "$E2E_OUT/$1.png" -crop "$2" +repage -unique-colors txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | sort -u
}

not_pixel() {  # shot x y R,G,B
  [ "$(pixel "$1" "$2" "$3")" != "$4" ] || fail "pixel $2,$3 of $1 is $4"
}
