# A package split into volumes: a file across three volumes installs byte for
# byte; volumes moved to another folder are asked for once (the folder typed
# into the question, the volume after it then found there); a file in the
# next volume's place that is no volume of the package, or the volume with a
# byte changed (the hash the volume before holds differs), is refused; Cancel in
# the question ends the installation with the cancel code.
source "$(dirname "$0")/install_lib.sh"

payload=$E2E_OUT/vol-payload
mkdir -p "$payload"
head -c 400000 /dev/urandom >"$payload/big.bin"
echo "installed from volumes" >"$payload/readme.txt"
volume_size=$(($(stat -c %s "$STUB") + 120000))
cat >"$E2E_OUT/vol.toml" <<TOML
files = "vol-payload"
method = 0
volume_size = $volume_size
[settings]
ProductName = "Volume test"
DefaultDir = "C:\\\\qxvol"
TOML
"$QUORVIX" build "$E2E_OUT/vol.toml" -o "$E2E_OUT/vol.exe" --stub "$STUB" >>"$E2E_OUT/builder.log" 2>&1 ||
  fail "quorvix build failed: $(tail -3 "$E2E_OUT/builder.log")"
[ -f "$E2E_OUT/vol.C01" ] || fail "fewer than three volumes: $(ls "$E2E_OUT")"
"$QUORVIX" test "$E2E_OUT/vol.exe" >>"$E2E_OUT/builder.log" 2>&1 || fail "quorvix test fails on the volume set"

expect_big_installed() {
  cmp -s "$payload/big.bin" "$DRIVE_C/qxvol/big.bin" || fail "big.bin differs from the payload"
  cmp -s "$payload/readme.txt" "$DRIVE_C/qxvol/readme.txt" || fail "readme.txt differs from the payload"
  log "ok: big.bin installed byte for byte"
}

# 1. Every volume beside the package: no question.
run_to_end "$E2E_OUT/vol.exe" 90 /auto
expect_eq "$EXIT_CODE" 0 "exit code with every volume beside the package"
expect_big_installed

# 2. The further volumes in another folder: one question, the folder typed.
rm -rf "$DRIVE_C/qxvol"
mkdir -p "$E2E_OUT/disk2"
mv "$E2E_OUT"/vol.C* "$E2E_OUT/disk2/"
disk2=$(WINEDEBUG=-all timeout 30 "$WINE" winepath -w "$E2E_OUT/disk2" 2>/dev/null | tr -d '\r')
expected=$(WINEDEBUG=-all timeout 30 "$WINE" winepath -w "$E2E_OUT/vol.C00" 2>/dev/null | tr -d '\r')
start_installer vol /auto
expect_window "需要下一张磁盘" 90 \
  101 "${expected//\\/\\\\}" "the expected volume in the question" \
  1002 "文件夹:" "folder label" \
  104 "浏览(&R)..." "Browse button" \
  1 "确定(&O)" "OK button" \
  2 "取消(&C)" "Cancel button"
screenshot next-volume
probe type --exe vol.exe --caption "需要下一张磁盘" --id 101 --text "$disk2" >/dev/null || fail "could not type the folder"
click "需要下一张磁盘" 1
# A second question would keep the installer waiting.
installer_ends_with 0
expect_big_installed

# 3. A file in the next volume's place that is no volume of this package, and
# the real volume with one byte of its data changed (its headers intact: only
# the hash the package holds tells).
expect_wrong_volume_refused() {  # what
  rm -rf "$DRIVE_C/qxvol"
  start_installer vol /auto
  texts=""
  for _ in 1 2 3 4; do
    box=$(while_running 60 wait_message "Error" 2) || break
    texts="$texts|$(control_text "$(tail -1 <<<"$box")" 65535)"
    click_message "Error" 1
  done
  log "messages: $texts"
  case "$texts" in
    "|Couldn't find attached archive data.|Error: 5"*) ;;
    *) fail "$1 was not refused with its message: $texts" ;;
  esac
  installer_ends_with 2
  [ -e "$DRIVE_C/qxvol/big.bin" ] && fail "$1: the cut file was installed"
  log "ok: $1 refused"
}
head -c 5000 /dev/urandom >"$E2E_OUT/vol.C00"
expect_wrong_volume_refused "a file that is no volume"
python3 - "$E2E_OUT/disk2/vol.C00" "$E2E_OUT/vol.C00" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[len(data) // 2] ^= 0x01
open(sys.argv[2], 'wb').write(data)
PY
cp "$E2E_OUT/disk2/vol.C01" "$E2E_OUT/vol.C01"
expect_wrong_volume_refused "a volume with one byte changed"
rm -f "$E2E_OUT/vol.C00" "$E2E_OUT/vol.C01"

# 4. Cancel in the question.
rm -rf "$DRIVE_C/qxvol"
start_installer vol /auto
wait_window "需要下一张磁盘" 90 >/dev/null || fail "no next-volume question"
click "需要下一张磁盘" 2
# The cut file reports the missing volume (code 3); the run stops after it.
box=$(wait_message "Error" 30) || fail "no message after Cancel"
expect_eq "$(control_text "$(tail -1 <<<"$box")" 65535)" "Error: 3" "message after Cancel"
click_message "Error" 1
installer_ends_with 1
cmp -s "$payload/big.bin" "$DRIVE_C/qxvol/big.bin" && fail "big.bin complete after Cancel"
log "ok: Cancel ends the installation with code 1"
