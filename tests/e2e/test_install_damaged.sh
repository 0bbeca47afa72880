# A stored entry with one byte changed: the CRC message comes at the end, no
# post-install command runs, and the exit code is 2.
source "$(dirname "$0")/install_lib.sh"

PACKAGE_TOP='method = 0' make_install_package damaged 'ProductName = "Damaged test"
DefaultDir = "C:\\qxdamaged"
PostInstallCommand = "qxmarker.exe C:\\damaged-marker.txt"
WaitForPostInstall = true'
python3 - "$E2E_OUT/damaged.exe" <<'PY' || fail "could not damage the package"
import sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.rfind(b"installed by damaged")
assert at > 0
data[at] ^= 0x20
open(sys.argv[1], "wb").write(data)
PY

start_installer damaged /auto
listing=$(wait_message "Error" 60) || fail "no CRC message"
echo "$listing"
control_text "$listing" 65535 | grep -q 'failed CRC validation' || fail "not the CRC message"
screenshot crc-message
click_message "Error" 1
installer_ends_with 2
[ -e "$DRIVE_C/damaged-marker.txt" ] && fail "the post-install command ran after a failed file"
log "ok: no post-install command"
