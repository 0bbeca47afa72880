# Shared by the installation tests: packages with a few files, the Windows
# side of paths in the prefix, and the installer's exit.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

DRIVE_C=$WINEPREFIX/drive_c
MARKER=$QX_ROOT/build/x86_64/qxmarker.exe

# NAME.exe from the given settings; the payload holds readme.txt,
# docs/guide.txt and qxmarker.exe (the program tests start), all dated
# 2020-05-17 10:20:30. Top-level project keys can come in PACKAGE_TOP.
make_install_package() {  # name settings-text
  local payload=$E2E_OUT/$1-payload
  mkdir -p "$payload/docs"
  echo "installed by $1" >"$payload/readme.txt"
  seq 1 2000 >"$payload/docs/guide.txt"
  cp "$MARKER" "$payload/qxmarker.exe"
  touch -d '2020-05-17 10:20:30' "$payload/readme.txt" "$payload/docs/guide.txt" "$payload/qxmarker.exe"
  printf 'files = "%s"\n%s\n[settings]\n%s\n' "$1-payload" "${PACKAGE_TOP:-}" "$2" >"$E2E_OUT/$1.toml"
  "$QUORVIX" build "$E2E_OUT/$1.toml" -o "$E2E_OUT/$1.exe" --stub "$STUB" \
    >>"$E2E_OUT/builder.log" 2>&1 || fail "quorvix build $1 failed: $(tail -3 "$E2E_OUT/builder.log")"
}

# Runs the installer to its end; EXIT_CODE holds its exit code.
run_to_end() {  # exe seconds [arguments...]
  local exe=$1 seconds=$2
  shift 2
  start_program "$exe" "$@"
  wait_exit "$STARTED_PID" "$seconds" || fail "$(basename "$exe") still running after $seconds s"
  log "$(basename "$exe") ended with $EXIT_CODE"
}

# The payload's files are in the folder (a Linux path), same bytes, same dates.
expect_installed() {  # name folder
  local payload=$E2E_OUT/$1-payload f
  for f in readme.txt docs/guide.txt qxmarker.exe; do
    [ -f "$2/$f" ] || fail "$f missing in $2"
    cmp -s "$payload/$f" "$2/$f" || fail "$f differs from the payload"
    expect_eq "$(date -r "$2/$f" '+%F %T')" "2020-05-17 10:20:30" "date of $f"
  done
}

start_installer() {  # name [arguments...]
  local name=$1
  shift
  INSTALLER_EXE=$name.exe
  start_program "$E2E_OUT/$name.exe" "$@"
  installer_pid=$STARTED_PID
}

# Waits for a top-level window of the installer with this caption (and what
# else the probe's filter options ask, such as --shows ID TEXT); prints it.
wait_window() {  # caption seconds [filter options...]
  local caption=$1 seconds=$2
  shift 2
  probe wait --exe "$INSTALLER_EXE" --caption "$caption" --timeout "$seconds" "$@"
}

click() {  # caption id
  probe click --exe "$INSTALLER_EXE" --caption "$1" --id "$2" >/dev/null || fail "could not press $2 in $1"
  log "pressed $2 in $1"
}

installer_ends_with() {  # exit code
  wait_exit "$installer_pid" 60 || fail "the installer is still running"
  expect_eq "$EXIT_CODE" "$1" "exit code"
}

# Waits for a message box of the installer (the background window may carry
# the same caption: a message box is the one whose text control 65535 shows a
# text); prints its window line and that control's line.
wait_message() {  # caption seconds
  local listing
  listing=$(probe wait --exe "$INSTALLER_EXE" --caption "$1" --shows 65535 '?*' --timeout "$2") || return 1
  awk -F'\t' '$1 == "window" { w = $0 } $1 == "control" && $3 == 65535 && $6 != "" { print w; print; exit }' <<<"$listing"
}

# Presses a button of the message box with this caption and waits until the
# box is gone, so that a wait for the next message cannot find this one.
click_message() {  # caption id
  local hwnd
  hwnd=$(wait_message "$1" 30 | awk -F'\t' '$1 == "window" { print $2; exit }')
  [ -n "$hwnd" ] || fail "no message box $1"
  probe click --hwnd "$hwnd" --id "$2" >/dev/null || fail "could not press $2 in $1"
  probe gone --hwnd "$hwnd" --timeout 30 || fail "the message box $1 stayed after $2"
  log "pressed $2 in message box $1"
}
