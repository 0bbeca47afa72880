# Steps the background and agreement tests share, on top of lib.sh: a package
# from a few [settings] lines, the installer's start and end, screen pixels.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# bg_package NAME: the [settings] lines come on stdin; the package is NAME.exe.
bg_package() {
  make_package "$1" "$(printf '[settings]\nProductName = "Background Test"\n'; cat)"
}

start_installer() {  # name
  INSTALLER_EXE=$1.exe
  start_program "$E2E_OUT/$1.exe"
  installer_pid=$STARTED_PID
}

# The installer must end by itself; with an expected exit code, with that one
# (1: the user cancelled or declined).
installer_ends() {  # [exit-code]
  wait_exit "$installer_pid" 30 || fail "the installer is still running"
  log "exit code $EXIT_CODE"
  [ $# -eq 0 ] || expect_eq "$EXIT_CODE" "$1" "exit code"
}

# After the page was accepted: the wizard takes over, unless the installer
# ends first; cancelling the wizard ends the installer with 1.
cancel_wizard_if_shown() {
  local wizard
  if wizard=$(while_running 60 probe wait --exe "$INSTALLER_EXE" --caption "选择目的位置" --timeout 2); then
    probe click --hwnd "$(window_field "$wizard" 2)" --id 2 >/dev/null || fail "could not cancel the wizard"
    installer_ends 1
  else
    installer_ends
  fi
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

# The picture tests (test_background_pictures, test_background_effects) share these.
temp_folder() {  # the Windows temporary folder of the prefix
  local t
  t=$(timeout 60 "$WINE" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
  timeout 60 "$WINE" winepath -u "$t" 2>/dev/null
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

# Takes the screenshot NAME.png and runs the check on it (a command that
# reads the shot with expect_pixel and the like).
shot_shows() {  # name check...
  screenshot "$1"
  shift
  "$@"
}

# run_picture NAME SETTINGS CHECK...: builds, starts, waits for the wizard,
# takes screenshots NAME.png until the check holds on one (the window may still
# be painting), cancels.
run_picture() {
  local name=$1 settings=$2
  shift 2
  make_package "$name" "$(printf '[settings]\nProductName = "Picture Test"\nBackgroundCaption = false\n%s\n[pictures]\nbackground = "%s"\ndialog = "green.gif"\n' "$settings" "$PICTURE")"
  start_installer "$name"
  probe wait --exe "$INSTALLER_EXE" --caption "选择目的位置" --timeout 60 >/dev/null || fail "no wizard for $name"
  eventually 30 shot_shows "$name" "$@"
  ls -A "$TEMP_DIR" >"$E2E_OUT/$name-temp.txt"
  grep -qi -e '~SETUP.BMP' -e 'dialog.bmp' "$E2E_OUT/$name-temp.txt" && fail "pictures left in the temporary folder during $name"
  probe click --exe "$INSTALLER_EXE" --caption "选择目的位置" --id 2 >/dev/null || fail "could not cancel $name"
  installer_ends 1
}

colours() {  # shot WxH+X+Y: the distinct colours of a part of the screenshot
  convert "$E2E_OUT/$1.png" -crop "$2" +repage -unique-colors txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | sort -u
}

not_pixel() {  # shot x y R,G,B
  [ "$(pixel "$1" "$2" "$3")" != "$4" ] || fail "pixel $2,$3 of $1 is $4"
}
