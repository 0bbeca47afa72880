# A folder inside the installation that a user replaced by a link to another
# folder: the log's lines that reach through it name files elsewhere. The
# uninstaller opens every path as itself and checks where it really lies:
# those files stay and are reported (exit code 2), the installation's own
# files go. The link stands for a junction, which Wine's mklink cannot make:
# Wine shows a Linux symbolic link to a folder as a folder.
source "$(dirname "$0")/uninstall_lib.sh"

app=$DRIVE_C/qxlinked
other=$DRIVE_C/qxother
mkdir -p "$app" "$other/deep"
cp "$UNINSTALLER" "$app/uninstall.exe"
echo mine >"$app/own.txt"
echo precious >"$other/victim.txt"
echo precious >"$other/deep/victim.txt"
ln -s "$other" "$app/data"

write_log "$app/!sfxunst.ini" '[Installation]' 'Name=Linked' '' '[Files]' \
  'C:\qxlinked\own.txt=<new>' 'C:\qxlinked\data\victim.txt=<new>' 'C:\qxlinked\data\deep\victim.txt=<new>' \
  'C:\qxlinked\data\deep=<new>' 'C:\qxlinked\uninstall.exe=<new>' ''
run_uninstaller 60 "$app/uninstall.exe" /AUTO
expect_eq "$EXIT_CODE" 2 "exit code when lines reach through a link"
[ -f "$other/victim.txt" ] && [ -f "$other/deep/victim.txt" ] ||
  fail "a file reached through the link was removed: $(ls -R "$other" | tr '\n' ' ')"
[ -e "$app/own.txt" ] && fail "the installation's own file is still there"
log "ok: files reached through a link stay, the installation's own file is gone"
