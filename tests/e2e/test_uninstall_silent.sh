# uninstall.exe /AUTO removes a hand-made installation as its log describes
# it: the new files and folders, the shortcut and group, the registry values
# and keys, the installed-programs entry, the log and itself; files that were
# there before stay, a file in use goes at the next restart.
source "$(dirname "$0")/uninstall_lib.sh"
HOLDER=$QX_ROOT/build/x86_64/qxextract.exe
[ -e "$HOLDER" ] || fail "missing $HOLDER"
programs_folder

app=$DRIVE_C/qxapp
mkdir -p "$app/bin/deep" "$app/data" "$app/plugins" "$PROGRAMS_UNIX/QxDemo"
for f in readme.txt bin/tool.txt bin/deep/x.txt shared.txt replaced.txt plugins/locked.dll data/user.txt; do
  echo "$f" >"$app/$f"
done
cp "$UNINSTALLER" "$app/uninstall.exe"
echo shortcut >"$PROGRAMS_UNIX/QxDemo/Tool.lnk"
reg_add 'HKCU\Software\QxVendor\QxDemo' /v Path /d 'C:\qxapp' || fail "cannot prepare the registry"
# Wine's reg add gives a new key an empty default value; the key must be empty.
reg_add 'HKCU\Software\QxVendor\QxDemo\Empty' || fail "cannot prepare the registry"
"$WINE" reg delete 'HKCU\Software\QxVendor\QxDemo\Empty' /ve /f >/dev/null 2>&1
reg_add 'HKCU\Software\QxVendor\QxShared' /v Keep /d yes || fail "cannot prepare the registry"
reg_add 'HKCU\Software\QxVendor\QxShared' /v Mine /d yes || fail "cannot prepare the registry"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QxDemo'
reg_add "$uninstall_key" /v DisplayName /d QxDemo || fail "cannot prepare the registry"
reg_add "$uninstall_key" /v UninstallString /d 'C:\qxapp\uninstall.exe' || fail "cannot prepare the registry"
reg_add "$uninstall_key" /v NoModify /t REG_DWORD /d 1 || fail "cannot prepare the registry"
# The keys the installation wrote, as the setup records them in its entry.
reg_add "$uninstall_key" /v QuorvixRegistryKeys /d 'HKEY_CURRENT_USER\Software\QxVendor\' ||
  fail "cannot prepare the registry"

write_log "$app/!sfxunst.ini" \
  '[Installation]' 'Date=2026-12-13' 'Name=QxDemo' '' \
  '[Files]' \
  'C:\qxapp\readme.txt=<new>' 'C:\qxapp\bin=<new>' 'C:\qxapp\bin\deep=<new>' 'C:\qxapp\bin\tool.txt=<new>' \
  'C:\qxapp\bin\deep\x.txt=<new>' 'C:\qxapp\shared.txt=<exists>' 'C:\qxapp\replaced.txt=<overwrite>' \
  'C:\qxapp\plugins=<new>' 'C:\qxapp\plugins\locked.dll=<new>' 'C:\qxapp\data=<new>' 'C:\qxapp\uninstall.exe=<new>' \
  "$PROGRAMS_WIN\\QxDemo=<new>" '' \
  '[Group]' "Name=$PROGRAMS_WIN\\QxDemo\\" "Link 1=$PROGRAMS_WIN\\QxDemo\\Tool.lnk" '' \
  '[Uninstall]' 'Key=QxDemo' '' \
  '[Registry]' '0=HKEY_CURRENT_USER\Software\QxVendor\QxDemo\Path' \
  '1=HKEY_CURRENT_USER\Software\QxVendor\QxDemo\Empty\' '2=HKEY_CURRENT_USER\Software\QxVendor\QxShared\Mine' ''

start_program "$HOLDER" hold 'C:\qxapp\plugins\locked.dll' 90
holder=$STARTED_PID
deadline=$((SECONDS + 30))
until grep -q holding "$E2E_OUT/qxextract.wine.log" 2>/dev/null; do
  [ $SECONDS -ge $deadline ] && fail "the holder did not open locked.dll"
  sleep 0.2
done

run_uninstaller 90 "$app/uninstall.exe" /AUTO
# 3010: removed, the file in use goes at the next restart.
expect_eq "$EXIT_CODE" "$(wine_exit_code 3010)" "exit code of a silent uninstallation"

for f in readme.txt bin/tool.txt bin/deep/x.txt bin/deep bin '!sfxunst.ini'; do
  [ -e "$app/$f" ] && fail "$f is still there"
done
log "ok: the new files and folders are gone"
for f in shared.txt replaced.txt data/user.txt; do
  [ -f "$app/$f" ] || fail "$f, which the log does not list as new, was removed"
done
log "ok: files that were there before stay; a folder holding a user's file stays"
[ -e "$PROGRAMS_UNIX/QxDemo" ] && fail "the program group is still there"
log "ok: the shortcut and the group folder are gone"

reg_value 'HKCU\Software\QxVendor\QxDemo' Path && fail "the value Path is still there"
reg_key_exists 'HKCU\Software\QxVendor\QxDemo' && fail "the emptied key QxDemo is still there"
reg_value 'HKCU\Software\QxVendor\QxShared' Mine && fail "the value Mine is still there"
reg_value 'HKCU\Software\QxVendor\QxShared' Keep >/dev/null || fail "the value Keep, not in the log, is gone"
reg_key_exists "$uninstall_key" && fail "the installed-programs entry is still there"
log "ok: registry values, emptied keys and the installed-programs entry are gone; other values stay"

pending=$(timeout 60 "$WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
  /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | iconv -f GBK -t UTF-8)
log "pending: $pending"
grep -qi 'qxapp\\plugins\\locked\.dll' <<<"$pending" || fail "the file in use is not scheduled for deletion"
grep -qi 'qxapp\\plugins\\0' <<<"$pending" || fail "its folder, empty but for it, is not scheduled for deletion"
kill "$holder" 2>/dev/null
log "ok: the file in use and its folder are deleted at the next restart"

# The uninstaller's own file goes once it has ended (its copy in the temporary
# folder removes it), and so does the installation folder when empty.
wait_gone "$app/uninstall.exe" 30 "the uninstaller's own file"
