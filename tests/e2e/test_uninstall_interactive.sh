# Without /AUTO the uninstaller asks once (No keeps everything, exit code 1),
# shows its progress and ends with a report of what stayed: a folder holding
# a user's file, a path outside the installation (exit code 2).
source "$(dirname "$0")/install_lib.sh"
source "$(dirname "$0")/uninstall_lib.sh"

app=$DRIVE_C/qxasked
mkdir -p "$app/data"
echo new >"$app/new.txt"
echo user >"$app/data/user.txt"
echo outside >"$DRIVE_C/qxasked-outside.txt"
cp "$UNINSTALLER" "$app/uninstall.exe"
write_log "$app/!sfxunst.ini" '[Installation]' 'Name=Qx 询问' '' '[Files]' \
  'C:\qxasked\new.txt=<new>' 'C:\qxasked\data=<new>' 'C:\qxasked\uninstall.exe=<new>' \
  'C:\qxasked-outside.txt=<new>' ''
iconv -f UTF-8 -t GBK "$app/!sfxunst.ini" >"$app/log.gbk" && mv "$app/log.gbk" "$app/!sfxunst.ini"

INSTALLER_EXE=uninstall.exe
start_program "$app/uninstall.exe"
installer_pid=$STARTED_PID
listing=$(wait_message "卸载" 60) || fail "no question"
question=$(control_text "$listing" 65535)
log "question: $question"
grep -q 'Qx 询问' <<<"$question" || fail "the question does not name the product"
screenshot 1-question
click_message "卸载" 7
installer_ends_with 1
[ -f "$app/new.txt" ] && [ -f "$app/!sfxunst.ini" ] || fail "No removed something"

start_program "$app/uninstall.exe"
installer_pid=$STARTED_PID
wait_message "卸载" 60 >/dev/null || fail "no question the second time"
click_message "卸载" 6
# The report comes from the uninstaller's copy in the temporary folder.
report=$(probe wait --caption "卸载" --shows 111 '?*' --timeout 60) || fail "no report"
text=$(unescape "$(control_text "$report" 111)")
log "report: $text"
screenshot 2-report
grep -q '不为空, 已保留: C:\\qxasked\\data' <<<"$text" || fail "the report does not list the folder kept"
grep -q '不在安装文件夹内, 未删除: C:\\qxasked-outside.txt' <<<"$text" || fail "the report does not list the outside path"
hwnd=$(awk -F'\t' '$1 == "window" { print $2; exit }' <<<"$report")
probe click --hwnd "$hwnd" --id 1 >/dev/null || fail "could not close the report"
installer_ends_with 2
[ -e "$app/new.txt" ] && fail "new.txt is still there"
[ -f "$app/data/user.txt" ] && [ -f "$DRIVE_C/qxasked-outside.txt" ] || fail "a kept file was removed"
wait_gone "$app/uninstall.exe" 30 "the uninstaller's own file"
