# QUIET with LOG=: a damaged package ends by itself with exit code 2, no
# message box waits, and the message is in the log; a good package installs
# with 0 and only the exit code in the log.
source "$(dirname "$0")/install_lib.sh"

PACKAGE_TOP='method = 0' make_install_package quiet 'ProductName = "Quiet test"
DefaultDir = "C:\\qxquiet"
PostInstallCommand = "qxmarker.exe C:\\quiet-marker.txt"
WaitForPostInstall = true'
cp "$E2E_OUT/quiet.exe" "$E2E_OUT/quietbad.exe"
python3 - "$E2E_OUT/quietbad.exe" <<'PY' || fail "could not damage the package"
import sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.rfind(b"readme.txt")  # the name in the last file header: it fails its check
assert at > 0
data[at] ^= 0x20
open(sys.argv[1], "wb").write(data)
PY

run_to_end "$E2E_OUT/quietbad.exe" 60 /quiet '/LOG=C:\quiet log.txt'
expect_eq "$EXIT_CODE" 2 "exit code of the damaged package under QUIET"
[ -f "$DRIVE_C/quiet log.txt" ] || fail "no log written"
iconv -f GBK -t UTF-8 "$DRIVE_C/quiet log.txt" >"$E2E_OUT/quiet-log.txt"
cat "$E2E_OUT/quiet-log.txt"
grep -q '读取出错' "$E2E_OUT/quiet-log.txt" || fail "the damage message is not in the log"
grep -q '档案已损坏' "$E2E_OUT/quiet-log.txt" || fail "the damage text is not in the log"
grep -q 'Exit code: 2' "$E2E_OUT/quiet-log.txt" || fail "the exit code is not in the log"
[ -e "$DRIVE_C/quiet-marker.txt" ] && fail "the post-install command ran for a damaged package"

run_to_end "$E2E_OUT/quiet.exe" 60 QUIET 'LOG=C:\good.log'
expect_eq "$EXIT_CODE" 0 "exit code of the good package under QUIET"
expect_installed quiet "$DRIVE_C/qxquiet"
expect_eq "$(tr -d '\r' <"$DRIVE_C/good.log")" "Exit code: 0" "log of the good run"
