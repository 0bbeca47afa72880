# Upgrades tied by [product] id: version 2 (another name, another default
# folder) goes where version 1 is, keeps one installed-programs entry with its
# own values and removes the file it no longer ships; another product's
# installation is not touched; the quiet uninstall command then removes both
# versions whole.
source "$(dirname "$0")/install_lib.sh"
source "$(dirname "$0")/uninstall_lib.sh"

app=$DRIVE_C/qxidapp
branch='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

mkdir -p "$E2E_OUT/idv1-payload/only-v1"
echo "version 1 only" >"$E2E_OUT/idv1-payload/only-v1/old.txt"
PACKAGE_TOP='uninstaller = true
[product]
id = "QxIdApp"
version = "1.0"
publisher = "Quorvix Tests"' make_install_package idv1 'ProductName = "Qx Id App 1.0"
DefaultDir = "C:\\qxidapp"'
PACKAGE_TOP='uninstaller = true
[product]
id = "QxIdApp"
version = "2.0"
publisher = "Quorvix Tests"
url = "https://example.org/qxidapp"' make_install_package idv2 'ProductName = "Qx Id App 2.0"
DefaultDir = "C:\\qxidapp-new"'
PACKAGE_TOP='uninstaller = true
[product]
id = "QxOtherApp"' make_install_package idother 'ProductName = "Qx Other App"
DefaultDir = "C:\\qxother"'

run_to_end "$E2E_OUT/idv1.exe" 90 /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of version 1"
reg_value "$branch\\QxIdApp" DisplayName | grep -q "Qx Id App 1.0" || fail "no entry of version 1 under its id"
run_to_end "$E2E_OUT/idother.exe" 90 /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of the other product"

run_to_end "$E2E_OUT/idv2.exe" 90 /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of version 2"
[ -e "$DRIVE_C/qxidapp-new" ] && fail "version 2 went to its own default folder, not to version 1's"
expect_eq "$(cat "$app/readme.txt")" "installed by idv2" "the changed file"
[ -e "$app/only-v1/old.txt" ] && fail "the file version 2 dropped is still there"
[ -e "$app/only-v1" ] && fail "the folder of the dropped file is still there"
log "ok: version 2 replaced version 1 in its folder, the dropped file is gone"

entries=$(timeout 60 "$WINE" reg query "$branch" 2>/dev/null | tr -d '\r' | grep -i 'Qx' || true)
log "entries: $(tr '\n' ' ' <<<"$entries")"
expect_eq "$(grep -ci 'QxIdApp' <<<"$entries")" 1 "installed-programs entries of the product"
reg_value "$branch\\QxIdApp" DisplayName | grep -q "Qx Id App 2.0" || fail "the entry does not show version 2's name"
reg_value "$branch\\QxIdApp" DisplayVersion | grep -q "2.0" || fail "DisplayVersion is not 2.0"
reg_value "$branch\\QxIdApp" Publisher | grep -q "Quorvix Tests" || fail "no Publisher"
reg_value "$branch\\QxIdApp" URLInfoAbout | grep -q "https://example.org/qxidapp" || fail "no URLInfoAbout"
quiet=$(reg_value "$branch\\QxIdApp" QuietUninstallString | sed 's/.*REG_SZ[[:space:]]*//')
log "QuietUninstallString: $quiet"
[[ $quiet == *uninstall.exe*/AUTO ]] || fail "QuietUninstallString is not the uninstaller with /AUTO"

# The quiet command, as a deployment tool runs it.
program=$(sed 's/^"\([^"]*\)".*/\1/; t; s/ .*//' <<<"$quiet")
run_uninstaller 90 "$program" /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of the uninstallation"
for f in readme.txt docs qxmarker.exe only-v1 '!sfxunst.ini'; do
  [ -e "$app/$f" ] && fail "$f is still there"
done
# The uninstaller's own file goes once its private copy has ended.
wait_gone "$app/uninstall.exe" 30 "uninstall.exe"
reg_key_exists "$branch\\QxIdApp" && fail "the installed-programs entry is still there"
log "ok: both versions removed whole"

# The other product is as it was.
expect_installed idother "$DRIVE_C/qxother"
[ -f "$DRIVE_C/qxother/!sfxunst.ini" ] || fail "the other product's log is gone"
reg_value "$branch\\QxOtherApp" DisplayName | grep -q "Qx Other App" || fail "the other product's entry is gone"
log "ok: the other product is untouched"
