# On Windows 98 a file in use is written under the name library.1 and its
# move onto library.dll is listed in WININIT.INI's [Rename] section, with
# short paths; the rest of an existing WININIT.INI stays. A second replacement
# of the same file leaves one entry, naming the later substitute.
source "$(dirname "$0")/lib.sh"

HELPER=$QX_ROOT/build/x86_64/qxextract.exe
[ -e "$HELPER" ] || fail "missing $HELPER"
# A copy under its own name, so that only this test sees Windows 98.
cp "$HELPER" "$WINEPREFIX/drive_c/qx98.exe"
reg_add 'HKCU\Software\Wine\AppDefaults\qx98.exe' /v Version /d win98 || fail "cannot set the Windows version"

python3 - "$WINEPREFIX/drive_c/lib98.qx" <<'PY'
import struct, sys, zlib
def block(body):
    crc = zlib.crc32(body) ^ 0xFFFFFFFF
    return struct.pack('<HH', crc & 0xFFFF, len(body)) + body
def entry(name, data):
    crc = zlib.crc32(data) ^ 0xFFFFFFFF
    body = struct.pack('<BHQQIIIBBHHH', 3, 0x0005, len(data), len(data), 0x5A6B7C20, 0x20, crc, 0, 0, 0, 0,
                       len(name)) + name
    return block(body) + data
out = block(b'\x00\x00\x00**QRX**') + entry(b'library.dll', b'new library')
open(sys.argv[1], 'wb').write(out)
PY

folder='C:\Program Files\Long App Name'
app="$WINEPREFIX/drive_c/Program Files/Long App Name"
mkdir -p "$app"
printf 'old library' >"$app/library.dll"
wininit="$WINEPREFIX/drive_c/windows/WININIT.INI"
printf '[Settings]\r\nKeep=1\r\n' >"$wininit"

start_program "$HELPER" hold "$folder\\library.dll" 90
holder=$STARTED_PID
deadline=$((SECONDS + 30))
until grep -q holding "$E2E_OUT/qxextract.wine.log" 2>/dev/null; do
  [ $SECONDS -ge $deadline ] && fail "the holder did not open library.dll"
  sleep 0.2
done

short_target=$(timeout 60 "$WINE" "$HELPER" short "$folder\\library.dll" 2>/dev/null | tr -d '\r')
[ -n "$short_target" ] || fail "no short path for library.dll"
short_folder=${short_target%\\*}
log "short target: $short_target"

install() {  # expected substitute name
  local result
  result=$(timeout 60 "$WINE" 'C:\qx98.exe' extract 'C:\lib98.qx' "$folder" 2>>"$E2E_OUT/qx98.wine.log" | tr -d '\r')
  log "helper: $result"
  expect_eq "$(tail -1 <<<"$result")" "failed 0 restart 1" "files failed and restart flag ($1)"
  expect_eq "$(cat "$app/$1")" "new library" "the substitute $1 holds the new content"
  expect_eq "$(cat "$app/library.dll")" "old library" "the file in use is untouched"
}

install library.1
expect_eq "$(cat "$wininit")" "$(printf '[Settings]\r\nKeep=1\r\n\r\n[Rename]\r\n%s=%s\\library.1\r\n' \
  "$short_target" "$short_folder")" "WININIT.INI lists the move and keeps its other section"

install library.2
expect_eq "$(cat "$wininit")" "$(printf '[Settings]\r\nKeep=1\r\n\r\n[Rename]\r\n%s=%s\\library.2\r\n' \
  "$short_target" "$short_folder")" "a second replacement leaves one entry, the later one"

pending=$(timeout 60 "$WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
  /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | iconv -f GBK -t UTF-8)
grep -qi 'library\.' <<<"$pending" && fail "Windows 98 must not use the delayed move: $pending"
kill "$holder" 2>/dev/null
log "WININIT.INI written"
