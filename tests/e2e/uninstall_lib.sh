# Shared by the uninstaller's tests: a hand-made installation (files, a group,
# registry entries, the installed-programs entry and its log) to remove.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

DRIVE_C=$WINEPREFIX/drive_c
UNINSTALLER=$QX_ROOT/build/x86_64/uninstall.exe
[ -e "$UNINSTALLER" ] || fail "missing $UNINSTALLER"

# The start menu's Programs folder of the prefix's user: Linux and Windows paths.
programs_folder() {
  local user
  user=$(ls "$DRIVE_C/users" | grep -v -x -i public | head -1)
  PROGRAMS_UNIX="$DRIVE_C/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  PROGRAMS_WIN="C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
  mkdir -p "$PROGRAMS_UNIX"
}

# Writes a log file from lines given as arguments, with CR LF endings.
write_log() {  # file lines...
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$file"
}

reg_value() {  # key value
  timeout 60 "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | iconv -f GBK -t UTF-8 | grep -i "$2"
}
reg_key_exists() {  # key
  timeout 60 "$WINE" reg query "$1" >/dev/null 2>&1
}

# Runs a Windows program to its end; EXIT_CODE holds its exit code.
run_uninstaller() {  # seconds exe [arguments...]
  local seconds=$1
  shift
  start_program "$@"
  wait_exit "$STARTED_PID" "$seconds" || fail "$(basename "$1") still running after $seconds s"
  log "$(basename "$1") ended with $EXIT_CODE"
}

# Waits until a path is gone; fails after the given seconds.
wait_gone() {  # path seconds what
  local deadline=$((SECONDS + $2))
  while [ -e "$1" ]; do
    [ $SECONDS -ge $deadline ] && fail "$3 still there after $2 s"
    sleep 0.2
  done
  log "ok: $3 gone"
}
