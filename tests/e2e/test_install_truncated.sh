# A package cut short at a header boundary or inside a header: under AUTO the
# stub says the package is damaged, runs no post-install step and ends with
# exit code 2; the whole package installs with 0.
source "$(dirname "$0")/install_lib.sh"

make_install_package truncated 'ProductName = "Truncated test"
DefaultDir = "C:\\qxtruncated"
PostInstallCommand = "qxmarker.exe C:\\truncated-marker.txt"
WaitForPostInstall = true'

# Header starts of the main archive, from quorvix info's archive offset.
archive_at=$("$QUORVIX" info "$E2E_OUT/truncated.exe" | awk '/^ArchiveStart/ { print $2 }')
[ -n "$archive_at" ] || fail "no archive offset"
cuts=$(python3 - "$E2E_OUT/truncated.exe" "$archive_at" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
pos, starts = int(sys.argv[2]), []
while pos < len(data):
    starts.append(pos)
    size, = struct.unpack_from("<H", data, pos + 2)
    flags, = struct.unpack_from("<H", data, pos + 5)
    added = struct.unpack_from("<Q", data, pos + 7)[0] if flags & 1 else 0
    pos += 4 + size + added
# every boundary after the main header, and inside the first file header and the end block
cuts = starts[1:] + [starts[1] + 2, starts[1] + 20, starts[-1] + 9]
print(" ".join(str(c) for c in sorted(cuts)))
PY
) || fail "could not walk the package"
log "cuts: $cuts"

n=0
for cut in $cuts; do
  n=$((n + 1))
  head -c "$cut" "$E2E_OUT/truncated.exe" >"$E2E_OUT/cut$n.exe"
  start_installer "cut$n" /auto
  listing=$(wait_message "读取出错" 60) || fail "cut at $cut: no damage message"
  text=$(control_text "$listing" 65535)
  case "$text" in
    *损坏*cut$n.exe*) ;;
    *) fail "cut at $cut: the message does not name the damaged package: $text" ;;
  esac
  [ $n = 1 ] && screenshot damage-message
  click_message "读取出错" 1
  installer_ends_with 2
done
[ -e "$DRIVE_C/truncated-marker.txt" ] && fail "a post-install command ran for a cut package"
log "ok: $n cut packages reported, no post-install command"

run_to_end "$E2E_OUT/truncated.exe" 60 /auto
expect_eq "$EXIT_CODE" 0 "exit code of the whole package"
[ -f "$DRIVE_C/truncated-marker.txt" ] || fail "the whole package did not run its command"
