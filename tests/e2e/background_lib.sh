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
