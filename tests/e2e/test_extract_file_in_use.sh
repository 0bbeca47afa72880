# A file held open by another program is written under the name lib.1 and a
# move onto lib.dll is registered for the next restart.
source "$(dirname "$0")/lib.sh"

HELPER=$QX_ROOT/build/x86_64/qxextract.exe
[ -e "$HELPER" ] || fail "missing $HELPER"

# A bare archive with two stored files: lib.dll (in use) and readme.txt.
python3 - "$E2E_OUT/lib.qx" <<'PY'
import struct, sys, zlib
def block(body):
    crc = zlib.crc32(body) ^ 0xFFFFFFFF
    return struct.pack('<HH', crc & 0xFFFF, len(body)) + body
def entry(name, data):
    crc = zlib.crc32(data) ^ 0xFFFFFFFF
    body = struct.pack('<BHQQIIIBBHHH', 3, 0x0005, len(data), len(data), 0x5A6B7C20, 0x20, crc, 0, 0, 0, 0,
                       len(name)) + name
    return block(body) + data
out = block(b'\x00\x00\x00**QRX**') + entry(b'lib.dll', b'new library') + entry(b'readme.txt', b'read me')
open(sys.argv[1], 'wb').write(out)
PY

app=$WINEPREFIX/drive_c/app
mkdir -p "$app"
printf 'old library' >"$app/lib.dll"

start_program "$HELPER" hold 'C:\app\lib.dll' 60
holder=$STARTED_PID
deadline=$((SECONDS + 30))
until grep -q holding "$E2E_OUT/qxextract.wine.log" 2>/dev/null; do
  [ $SECONDS -ge $deadline ] && fail "the holder did not open lib.dll"
  sleep 0.2
done

cp "$E2E_OUT/lib.qx" "$WINEPREFIX/drive_c/lib.qx"
result=$(timeout 60 "$WINE" "$HELPER" extract 'C:\lib.qx' 'C:\app' 2>>"$E2E_OUT/qxextract.wine.log" | tr -d '\r')
log "helper: $result"
expect_eq "$(tail -1 <<<"$result")" "failed 0 restart 1" "files failed and restart flag"
expect_eq "$(cat "$app/lib.1")" "new library" "the substitute holds the new content"
expect_eq "$(cat "$app/lib.dll")" "old library" "the file in use is untouched"
expect_eq "$(cat "$app/readme.txt")" "read me" "the next file is written normally"

pending=$(timeout 60 "$WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
  /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | iconv -f GBK -t UTF-8)
log "pending: $pending"
grep -qi 'app\\lib\.1' <<<"$pending" || fail "no delayed move of lib.1 registered"
grep -qi 'app\\lib\.dll' <<<"$pending" || fail "the delayed move does not name lib.dll"
kill "$holder" 2>/dev/null
log "delayed move registered"
