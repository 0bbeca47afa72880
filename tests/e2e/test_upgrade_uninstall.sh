# Version 2 installed over version 1 of the same product (AUTO), then removed:
# nothing of either version is left (also the file only version 1 had and
# the registry value only version 1 wrote), and the user's own file stays.
source "$(dirname "$0")/install_lib.sh"
source "$(dirname "$0")/uninstall_lib.sh"

app=$DRIVE_C/qxupgraded
mkdir -p "$app"
echo "the user's own" >"$app/mine.txt"

mkdir -p "$E2E_OUT/upv1-payload/only-v1"
echo "version 1 only" >"$E2E_OUT/upv1-payload/only-v1/old.txt"
PACKAGE_TOP='uninstaller = true' make_install_package upv1 'ProductName = "Qx Upgraded"
DefaultDir = "C:\\qxupgraded"
RegistryEntries = "HKEY_CURRENT_USER\\Software\\QxUpgraded\\V1=<INSTALLDIR>"'
PACKAGE_TOP='uninstaller = true' make_install_package upv2 'ProductName = "Qx Upgraded"
DefaultDir = "C:\\qxupgraded"
RegistryEntries = "HKEY_CURRENT_USER\\Software\\QxUpgraded\\V2=<INSTALLDIR>"'

run_to_end "$E2E_OUT/upv1.exe" 90 /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of version 1"
run_to_end "$E2E_OUT/upv2.exe" 90 /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of version 2"
expect_eq "$(cat "$app/readme.txt")" "installed by upv2" "the upgraded file"
log "the merged log: $(tr -d '\r' <"$app/!sfxunst.ini" | iconv -f GBK -t UTF-8)"

entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Qx Upgraded'
command=$(reg_value "$entry" UninstallString | sed 's/.*REG_SZ[[:space:]]*//')
[ -n "$command" ] || fail "no installed-programs entry"
program=$(sed 's/^"\([^"]*\)".*/\1/; t; s/ .*//' <<<"$command")
run_uninstaller 90 "$program" /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of the uninstallation"
for f in readme.txt docs qxmarker.exe only-v1 '!sfxunst.ini'; do
  [ -e "$app/$f" ] && fail "$f is still there"
done
[ -f "$app/mine.txt" ] || fail "the user's own file was removed"
reg_key_exists 'HKCU\Software\QxUpgraded' && fail "a registry value of version 1 or 2 is still there"
reg_key_exists "$entry" && fail "the installed-programs entry is still there"
log "ok: the upgraded program is removed whole, the user's file stays"
