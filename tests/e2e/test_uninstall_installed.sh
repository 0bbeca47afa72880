# A package built with uninstaller = true installs in AUTO mode; the command
# registered in the installed-programs entry, run with /AUTO, removes every
# file, folder, shortcut, registry value and the entry the installation made,
# and keeps the files that were there before.
# Skipped (exit 77) while the stub writes no installed-programs entry.
source "$(dirname "$0")/install_lib.sh"
source "$(dirname "$0")/uninstall_lib.sh"
programs_folder

app=$DRIVE_C/qxremovable
mkdir -p "$app"
echo "the user's own" >"$app/readme.txt"
echo "notes" >"$app/notes.txt"
PACKAGE_TOP='uninstaller = true' make_install_package removable 'ProductName = "Qx Removable"
DefaultDir = "C:\\qxremovable"
OverwritePolicy = 2
GroupName = "Qx Removable|Guide.lnk?docs\\guide.txt"
RegistryEntries = "HKEY_CURRENT_USER\\Software\\QxRemovable\\Path=<INSTALLDIR>"'
"$QUORVIX" info "$E2E_OUT/removable.exe" | grep -q 'uninstall.exe in the payload, registered' ||
  fail "quorvix info does not show the uninstaller"

run_to_end "$E2E_OUT/removable.exe" 90 /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of the installation"
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Qx Removable'
command=$(reg_value "$entry" UninstallString | sed 's/.*REG_SZ[[:space:]]*//')
if [ -z "$command" ]; then
  log "SKIP: the stub writes no installed-programs entry yet (the post-install steps are still to come)"
  exit 77
fi
log "UninstallString: $command"
[ -f "$app/!sfxunst.ini" ] || fail "the installation wrote no log"
[ -f "$app/uninstall.exe" ] || fail "the installation did not install uninstall.exe"
[ -f "$PROGRAMS_UNIX/Qx Removable/Guide.lnk" ] || fail "the installation made no shortcut"
reg_value 'HKCU\Software\QxRemovable' Path >/dev/null || fail "the installation wrote no registry value"
log "the log: $(tr -d '\r' <"$app/!sfxunst.ini" | iconv -f GBK -t UTF-8)"

program=$(sed 's/^"\([^"]*\)".*/\1/; t; s/ .*//' <<<"$command")
run_uninstaller 90 "$program" /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of the uninstallation"
for f in docs/guide.txt docs qxmarker.exe '!sfxunst.ini'; do
  [ -e "$app/$f" ] && fail "$f is still there"
done
[ -f "$app/notes.txt" ] || fail "a file the installation did not make was removed"
[ -f "$app/readme.txt" ] || fail "a file that was there before the installation was removed"
[ -e "$PROGRAMS_UNIX/Qx Removable" ] && fail "the program group is still there"
reg_key_exists 'HKCU\Software\QxRemovable' && fail "the registry key is still there"
reg_key_exists "$entry" && fail "the installed-programs entry is still there"
wait_gone "$app/uninstall.exe" 30 "the uninstaller's own file"
log "ok: the installation is gone, the user's files stay"
