# A file that fails its CRC check ends the installation before the post-install
# steps: no group, no registry entries, no uninstall key, and the uninstall log
# of an earlier installation stays as it was (the failed run is rolled back).
source "$(dirname "$0")/postinstall_lib.sh"

PACKAGE_TOP=$(cat <<'TOML'
method = 0
uninstall = "qxmarker.exe"
[group]
name = "QX Failed"
[[shortcut]]
name = "Marker"
target = "qxmarker.exe"
[[registry]]
root = "HKCU"
key = 'Software\QX Failed'
value = "Path"
string = "<INSTALLDIR>"
TOML
) make_install_package failed 'ProductName = "QX Failed"
DefaultDir = "C:\\qxfailed"'
python3 - "$E2E_OUT/failed.exe" <<'PY' || fail "could not damage the package"
import sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.rfind(b"installed by failed")
assert at > 0
data[at] ^= 0x20
open(sys.argv[1], "wb").write(data)
PY
mkdir -p "$DRIVE_C/qxfailed"
printf '[Installation]\r\nName=an earlier one\r\n\r\n' >"$DRIVE_C/qxfailed/!sfxunst.ini"

start_installer failed /auto
wait_message "Error" 60 >/dev/null || fail "no CRC message"
click_message "Error" 1
installer_ends_with 2
[ -e "$PROGRAMS_UNIX/QX Failed" ] && fail "the group was created"
log "ok: no group"
reg_key_exists 'HKCU\Software\QX Failed' && fail "the registry entries were written"
log "ok: no registry entries"
reg_key_exists 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QX Failed' && fail "the uninstall key was written"
log "ok: no uninstall key"
expect_eq "$(cat "$DRIVE_C/qxfailed/!sfxunst.ini")" "$(printf '[Installation]\r\nName=an earlier one\r\n\r\n')" \
  "the earlier uninstall log"
log "ok: the earlier uninstall log is untouched"
