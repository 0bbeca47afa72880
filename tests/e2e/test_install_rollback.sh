# An upgrade with a damaged package, in QUIET and in AUTO, leaves the installed
# version exactly as it was (exit 2, the log and the message say "rolled back",
# no name of the run's own left); with on_failure = "keep" the checked files
# stay and a file in use whose new version fails its check is not scheduled
# for the restart. A settings block with a flipped bit is refused.
source "$(dirname "$0")/install_lib.sh"

app=$DRIVE_C/qxupgrade
# Files with size and date, folders by name (their dates change with what
# happens inside them).
tree_state() { (cd "$app" && find . \( -type f -printf '%p %s %T@\n' \) -o \( -type d -printf '%p/\n' \) | sort); }

make_install_package v1 'ProductName = "Upgrade test"
DefaultDir = "C:\\qxupgrade"'
run_to_end "$E2E_OUT/v1.exe" 60 QUIET
expect_eq "$EXIT_CODE" 0 "exit code of version 1"
echo "the user's own" >"$app/mine.txt"
before=$(tree_state)

# Version 2 brings a new folder before its damaged readme.
mkdir -p "$E2E_OUT/v2-payload/extra"
echo "new in version 2" >"$E2E_OUT/v2-payload/extra/new.txt"
damage_readme() {  # package
  python3 - "$1" <<'PY' || fail "could not damage the package"
import sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.rfind(b"installed by v2")
assert at > 0
data[at] ^= 0x20
open(sys.argv[1], "wb").write(data)
PY
}
PACKAGE_TOP='method = 0' make_install_package v2 'ProductName = "Upgrade test"
DefaultDir = "C:\\qxupgrade"'
cp "$E2E_OUT/v2.exe" "$E2E_OUT/v2good.exe"
damage_readme "$E2E_OUT/v2.exe"

run_to_end "$E2E_OUT/v2.exe" 60 QUIET 'LOG=C:\rollback.log'
expect_eq "$EXIT_CODE" 2 "exit code of the damaged upgrade under QUIET"
iconv -f GBK -t UTF-8 "$DRIVE_C/rollback.log" >"$E2E_OUT/rollback-log.txt"
cat "$E2E_OUT/rollback-log.txt"
grep -q 'Rolled back: every file is as it was before.' "$E2E_OUT/rollback-log.txt" || fail "the log does not say rolled back"
expect_eq "$(tree_state)" "$before" "the installed tree after the quiet run"

start_installer v2 /auto
listing=$(wait_message "Error" 60) || fail "no final message"
control_text "$listing" 65535 | grep -q 'Rolled back' || fail "the final message does not say rolled back"
click_message "Error" 1
installer_ends_with 2
expect_eq "$(tree_state)" "$before" "the installed tree after the AUTO run"
log "ok: a damaged upgrade is rolled back"

# Keep what was checked; the damaged readme is held open by another program.
PACKAGE_TOP='method = 0
on_failure = "keep"' make_install_package v2 'ProductName = "Upgrade test"
DefaultDir = "C:\\qxupgrade"'
damage_readme "$E2E_OUT/v2.exe"
HELPER=$QX_ROOT/build/x86_64/qxextract.exe
start_program "$HELPER" hold 'C:\qxupgrade\readme.txt' 60
holder=$STARTED_PID
eventually 30 grep -q holding "$E2E_OUT/qxextract.wine.log" || fail "the holder did not open readme.txt"
run_to_end "$E2E_OUT/v2.exe" 60 QUIET 'LOG=C:\keep.log'
kill "$holder" 2>/dev/null
expect_eq "$EXIT_CODE" 2 "exit code of the damaged upgrade that keeps its files"
grep -q 'Kept' "$DRIVE_C/keep.log" || fail "the log does not say what was kept"
expect_eq "$(cat "$app/extra/new.txt")" "new in version 2" "a checked new file is kept"
expect_eq "$(cat "$app/readme.txt")" "installed by v1" "the damaged file keeps its old version"
pending=$(timeout 60 "$WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
  /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | iconv -f GBK -t UTF-8)
grep -qi 'readme' <<<"$pending" && fail "the damaged file in use was scheduled for the restart: $pending"
leftovers=$(cd "$app" && find . -name '*.qxnew' -o -name '*.qxold' -o -name 'readme.1')
expect_eq "$leftovers" "" "names of the run's own left behind"
log "ok: keep: checked files kept, the damaged file in use not scheduled"

# A bit flipped in the stored default folder: refused before anything is done.
python3 - "$E2E_OUT/v2good.exe" <<'PY' || fail "could not flip the settings"
import sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.find(b"C:\\qxupgrade")
assert at > 0
data[at + 4] ^= 0x01
open(sys.argv[1], "wb").write(data)
PY
run_to_end "$E2E_OUT/v2good.exe" 60 QUIET 'LOG=C:\flipped.log'
expect_eq "$EXIT_CODE" 2 "exit code of a package with damaged settings"
iconv -f GBK -t UTF-8 "$DRIVE_C/flipped.log" | grep -q '档案已损坏' || fail "the damage is not in the log"
[ -e "$DRIVE_C/qyupgrade" ] && fail "the flipped folder was installed"
log "ok: damaged settings refused"
