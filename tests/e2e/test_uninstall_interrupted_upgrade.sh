# An upgrade cut short (a power cut) left old versions as NAME.qxold and a
# checked new version as NAME.qxnew; the user then removes the program instead
# of running the package again. The uninstaller puts each old version back
# first: a file that was there before the installation keeps its original
# content, the program's own files go with their backups, nothing reserved
# stays behind.
source "$(dirname "$0")/uninstall_lib.sh"

app=$DRIVE_C/qxcut
mkdir -p "$app"
cp "$UNINSTALLER" "$app/uninstall.exe"
echo "version 2" >"$app/readme.txt"
echo "version 1" >"$app/readme.txt.qxold"
echo "version 2 settings" >"$app/config.ini"
echo "the user's settings" >"$app/config.ini.qxold"
echo "version 1 tool" >"$app/tool.exe.qxold"  # cut between the two renames: no tool.exe
echo "version 2 data" >"$app/data.txt.qxnew"
echo "version 1 data" >"$app/data.txt"
# A backup where the log names no file is none of the uninstaller's business.
echo "not ours" >"$app/other.txt.qxold"

write_log "$app/!sfxunst.ini" \
  '[Installation]' 'Date=2026-12-14' 'Name=QxCut' '' \
  '[Files]' \
  'C:\qxcut\readme.txt=<new>' 'C:\qxcut\config.ini=<exists>' 'C:\qxcut\tool.exe=<new>' \
  'C:\qxcut\data.txt=<new>' 'C:\qxcut\uninstall.exe=<new>' ''

run_uninstaller 90 "$app/uninstall.exe" /AUTO
expect_eq "$EXIT_CODE" 0 "exit code"
expect_eq "$(cat "$app/config.ini")" "the user's settings" "the file that was there before"
for f in readme.txt readme.txt.qxold config.ini.qxold tool.exe tool.exe.qxold data.txt data.txt.qxnew; do
  [ -e "$app/$f" ] && fail "$f is still there"
done
[ -f "$app/other.txt.qxold" ] || fail "a backup the log does not name was touched"
log "ok: the backups were put back first, nothing reserved is left"
