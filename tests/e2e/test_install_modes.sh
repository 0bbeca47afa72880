# Method 2: a package whose entries go through the call filter (a 32-bit
# x86 library) and the sound modes (WAV files of 8 and 16 bits, mono and stereo)
# installs byte for byte.
source "$(dirname "$0")/install_lib.sh"

payload=$E2E_OUT/modes-payload
mkdir -p "$payload"
cp /usr/i686-w64-mingw32/lib/zlib1.dll "$payload/zlib1.dll"  # Debian libz-mingw-w64
python3 - "$payload" <<'PY'
import math, random, struct, sys, wave
random.seed(7)
for name, width, channels in (("mono8.wav", 1, 1), ("stereo16.wav", 2, 2), ("mono16.wav", 2, 1)):
    with wave.open(sys.argv[1] + "/" + name, "wb") as w:
        w.setnchannels(channels); w.setsampwidth(width); w.setframerate(22050)
        frames = bytearray()
        for i in range(30000):
            for c in range(channels):
                x = 0 if i % 5000 > 4000 else 0.5 * math.sin(i * (0.02 + 0.013 * c)) + random.uniform(-0.02, 0.02)
                frames += bytes([128 + round(x * 120)]) if width == 1 else struct.pack("<h", round(x * 30000))
        w.writeframes(bytes(frames))
PY
printf 'files = "modes-payload"\n[settings]\nProductName = "Modes test"\nDefaultDir = "C:\\\\qxmodes"\n' >"$E2E_OUT/modes.toml"
"$QUORVIX" build "$E2E_OUT/modes.toml" -o "$E2E_OUT/modes.exe" --stub "$STUB" >>"$E2E_OUT/builder.log" 2>&1 ||
  fail "quorvix build modes failed: $(tail -3 "$E2E_OUT/builder.log")"
listing=$("$QUORVIX" list "$E2E_OUT/modes.exe")
log "$listing"
for f in mono8.wav stereo16.wav mono16.wav zlib1.dll; do
  grep -F "$f" <<<"$listing" | grep -qE " 2 \((calls|sound)\)" || fail "$f is not packed with method 2"
done

run_to_end "$E2E_OUT/modes.exe" 60 /auto
expect_eq "$EXIT_CODE" 0 "exit code after AUTO"
for f in mono8.wav stereo16.wav mono16.wav zlib1.dll; do
  cmp -s "$payload/$f" "$DRIVE_C/qxmodes/$f" || fail "$f differs from the payload"
done
log "ok: every method-2 entry installed byte for byte"
