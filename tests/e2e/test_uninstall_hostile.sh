# A log is a file anyone can edit: paths outside the installation folder, and
# registry values outside the keys the installation recorded, stay (and make
# the exit code 2); a log that names a drive root or the Windows folder is
# refused whole (exit code 3) without removing anything.
source "$(dirname "$0")/uninstall_lib.sh"

tools=$DRIVE_C/qxtools
victim=$DRIVE_C/qxvictim
evil=$DRIVE_C/qxevil
mkdir -p "$tools" "$victim" "$evil"
cp "$UNINSTALLER" "$tools/uninstall.exe"
echo precious >"$victim/precious.txt"
echo precious >"$victim/other.txt"
echo mine >"$evil/own.txt"
echo windows >"$DRIVE_C/windows/qxkeep.txt"

write_log "$evil/!sfxunst.ini" '[Installation]' 'Name=Evil' '' '[Files]' \
  'C:\qxvictim\precious.txt=<new>' 'C:\qxevil\..\qxvictim\other.txt=<new>' 'C:\qxvictim=<new>' \
  'C:\qxevil\own.txt=<new>' '' '[Group]' 'Link 1=C:\qxvictim\other.txt' ''
run_uninstaller 60 "$tools/uninstall.exe" /AUTO 'C:\qxevil\!sfxunst.ini'
expect_eq "$EXIT_CODE" 2 "exit code when paths outside were named"
[ -f "$victim/precious.txt" ] && [ -f "$victim/other.txt" ] || fail "a file outside the installation was removed"
[ -e "$evil/own.txt" ] && fail "the file inside the installation folder is still there"
[ -e "$evil/!sfxunst.ini" ] && fail "the log is still there"
[ -e "$evil" ] && fail "the emptied installation folder is still there"
log "ok: outside paths stay, the installation's own file, log and folder are gone"

# Registry values count only in and below the keys the installation recorded
# in its installed-programs entry, where a standard user cannot write.
reg_add 'HKCU\Software\QxVictim' /v Keep /d precious || fail "cannot prepare the registry"
reg_add 'HKCU\Software\QxEvilApp' /v Own /d mine || fail "cannot prepare the registry"
evil_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QxEvil'
reg_add "$evil_key" /v QuorvixRegistryKeys /d 'HKEY_CURRENT_USER\Software\QxEvilApp\' || fail "cannot prepare the registry"
mkdir -p "$evil"
write_log "$evil/!sfxunst.ini" '[Installation]' 'Name=Evil' '' '[Uninstall]' 'Key=QxEvil' '' '[Registry]' \
  '0=HKEY_CURRENT_USER\Software\QxVictim\Keep' '1=HKEY_CURRENT_USER\Software\QxEvilApp\Own' ''
run_uninstaller 60 "$tools/uninstall.exe" /AUTO 'C:\qxevil\!sfxunst.ini'
expect_eq "$EXIT_CODE" 2 "exit code when the log names a registry value the installation did not write"
reg_value 'HKCU\Software\QxVictim' Keep >/dev/null || fail "a registry value the installation did not write was removed"
reg_value 'HKCU\Software\QxEvilApp' Own && fail "the installation's own registry value is still there"
log "ok: a registry value outside the recorded keys stays, the installation's own goes"

for named in 'C:\' 'C:\windows' 'C:\windows\system32' 'C:\Program Files'; do
  mkdir -p "$evil"
  echo mine >"$evil/own.txt"
  write_log "$evil/!sfxunst.ini" '[Installation]' 'Name=Evil' '' '[Files]' \
    'C:\qxevil\own.txt=<new>' "$named=<new>" 'C:\windows\qxkeep.txt=<new>' ''
  run_uninstaller 60 "$tools/uninstall.exe" /AUTO 'C:\qxevil\!sfxunst.ini'
  expect_eq "$EXIT_CODE" 3 "exit code of a log naming $named"
  [ -f "$evil/own.txt" ] && [ -f "$evil/!sfxunst.ini" ] || fail "a refused log ($named) removed something"
done
[ -f "$DRIVE_C/windows/qxkeep.txt" ] || fail "a file in the Windows folder was removed"

# A log in the Windows folder itself is refused too.
write_log "$DRIVE_C/windows/!sfxunst.ini" '[Installation]' 'Name=Evil' '' '[Files]' 'C:\windows\qxkeep.txt=<new>' ''
run_uninstaller 60 "$tools/uninstall.exe" /AUTO 'C:\windows\!sfxunst.ini'
expect_eq "$EXIT_CODE" 3 "exit code of a log in the Windows folder"
[ -f "$DRIVE_C/windows/qxkeep.txt" ] || fail "a file in the Windows folder was removed"
rm -f "$DRIVE_C/windows/!sfxunst.ini" "$DRIVE_C/windows/qxkeep.txt"

# No log at all: code 3.
run_uninstaller 60 "$tools/uninstall.exe" /AUTO
expect_eq "$EXIT_CODE" 3 "exit code without a log"
log "ok: refused logs remove nothing"
