# Method 2 with every block mode in one solid package: the call filter (a
# 32-bit x86 library), delta blocks (a table of fixed-size records), the sound
# modes in each layout (8-bit mono, 8-bit stereo, 16-bit mono, 16-bit stereo
# loud and quiet, which take the two three-channel layouts) and picture mode
# (24- and 32-bit bitmaps). The package lists each entry's modes and installs
# byte for byte.
source "$(dirname "$0")/install_lib.sh"

payload=$E2E_OUT/every-mode-payload
mkdir -p "$payload"
cp /usr/i686-w64-mingw32/lib/zlib1.dll "$payload/zlib1.dll"  # Debian libz-mingw-w64
python3 - "$payload" <<'PY'
import math, random, struct, sys, wave
out = sys.argv[1]
random.seed(9)
sounds = (("mono8.wav", 1, 1, 1.0), ("stereo8.wav", 1, 2, 1.0), ("mono16.wav", 2, 1, 1.0),
          ("stereo16.wav", 2, 2, 1.0), ("quiet16.wav", 2, 2, 0.005))
for name, width, channels, level in sounds:
    with wave.open(out + "/" + name, "wb") as w:
        w.setnchannels(channels); w.setsampwidth(width); w.setframerate(22050)
        frames = bytearray()
        for i in range(30000):
            for c in range(channels):
                x = 0 if i % 5000 > 4000 else 0.5 * math.sin(i * (0.02 + 0.013 * c)) + random.uniform(-0.02, 0.02)
                frames += bytes([128 + round(x * 120)]) if width == 1 else struct.pack("<h", round(x * 30000 * level))
        w.writeframes(bytes(frames))
# A table: a counter, a slowly rising price and a flag per 12-byte record.
price, table = 1000, bytearray()
for i in range(20000):
    price += random.randrange(7)
    table += struct.pack("<III", i * 3, price, random.randrange(2))
open(out + "/table.bin", "wb").write(table)
# Smooth bitmaps, bottom-up 24-bit and top-down 32-bit.
def bitmap(name, w, h, bits):
    stride = (w * bits + 31) // 32 * 4
    rows = bytearray()
    for y in range(h):
        row = bytearray()
        for x in range(w):
            ring = 60 if math.hypot(x - w / 2, y - h / 2) < h / 3 else 0
            row += bytes((x * (p + 1) // 2 + y + ring + random.randrange(3)) % 256 for p in range(bits // 8))
        rows += row + bytes(stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, -h if bits == 32 else h, 1, bits, 0, len(rows), 2835, 2835, 0, 0)
    open(out + "/" + name, "wb").write(header + info + rows)
bitmap("picture24.bmp", 150, 90, 24)
bitmap("picture32.bmp", 64, 64, 32)
PY
printf 'files = "every-mode-payload"\nsolid = true\n[settings]\nProductName = "Every mode"\nDefaultDir = "C:\\\\qxevery"\n' \
  >"$E2E_OUT/every-mode.toml"
"$QUORVIX" build "$E2E_OUT/every-mode.toml" -o "$E2E_OUT/every-mode.exe" --stub "$STUB" >>"$E2E_OUT/builder.log" 2>&1 ||
  fail "quorvix build every-mode failed: $(tail -3 "$E2E_OUT/builder.log")"
listing=$("$QUORVIX" list "$E2E_OUT/every-mode.exe")
log "$listing"
expect_mode() {  # file modes
  grep -F " $1" <<<"$listing" | grep -qF " 2 ($2)" || fail "$1 is not listed with method 2 ($2)"
}
expect_mode zlib1.dll calls
expect_mode table.bin delta
for f in mono8.wav stereo8.wav mono16.wav stereo16.wav quiet16.wav; do expect_mode "$f" sound; done
expect_mode picture24.bmp picture
expect_mode picture32.bmp picture

run_to_end "$E2E_OUT/every-mode.exe" 90 /auto
expect_eq "$EXIT_CODE" 0 "exit code after AUTO"
for f in "$payload"/*; do
  name=$(basename "$f")
  cmp -s "$f" "$DRIVE_C/qxevery/$name" || fail "$name differs from the payload"
done
log "ok: every mode installed byte for byte"
