# The uninstaller speaks the language the log records for the installation
# (the user's for "auto") and reads the product name in the log's code page;
# texts read back as UTF-16 (the probe in UTF-8 mode):
#  1. English Windows, "auto", a code-page-1252 name: the English question
#     names "Café"; No keeps everything.
#  2. Chinese Windows, "en": the English question, then the English report.
source "$(dirname "$0")/install_lib.sh"
source "$(dirname "$0")/uninstall_lib.sh"
export QXPROBE_UTF8=1

app=$DRIVE_C/qxlang
mkdir -p "$app/data"
echo new >"$app/new.txt"
echo user >"$app/data/user.txt"
cp "$UNINSTALLER" "$app/uninstall.exe"
INSTALLER_EXE=uninstall.exe

write_log "$app/!sfxunst.ini" '[Installation]' 'Name=Café' 'Language=auto' 'CodePage=1252' '' '[Files]' \
  'C:\qxlang\new.txt=<new>' 'C:\qxlang\data=<new>' 'C:\qxlang\uninstall.exe=<new>' ''
iconv -f UTF-8 -t CP1252 "$app/!sfxunst.ini" >"$app/log.1252" && mv "$app/log.1252" "$app/!sfxunst.ini"
LANG=en_US.UTF-8 start_program "$app/uninstall.exe"
installer_pid=$STARTED_PID
listing=$(wait_message "Uninstall" 60) || fail "no English question"
question=$(control_text "$listing" 65535)
log "question: $question"
expect_eq "$question" 'Are you sure you want to completely remove "Café" and all of its components from your computer?' \
  "the question"
screenshot 1-english-question
click_message "Uninstall" 7
installer_ends_with 1

write_log "$app/!sfxunst.ini" '[Installation]' 'Name=Qx 语言' 'Language=en' '' '[Files]' \
  'C:\qxlang\new.txt=<new>' 'C:\qxlang\data=<new>' 'C:\qxlang\uninstall.exe=<new>' ''
iconv -f UTF-8 -t GBK "$app/!sfxunst.ini" >"$app/log.gbk" && mv "$app/log.gbk" "$app/!sfxunst.ini"
start_program "$app/uninstall.exe"
installer_pid=$STARTED_PID
listing=$(wait_message "Uninstall" 60) || fail "no English question under zh_CN"
grep -q 'remove "Qx 语言"' <<<"$(control_text "$listing" 65535)" || fail "the question does not name the product"
click_message "Uninstall" 6
report=$(probe wait --caption "Uninstall" --shows 111 '?*' --timeout 60) || fail "no report"
expect_eq "$(control_text "$report" 110)" "Uninstall is complete. The following items were not removed:" "report head"
text=$(unescape "$(control_text "$report" 111)")
grep -q 'Not empty, kept: C:\\qxlang\\data' <<<"$text" || fail "the report does not list the folder kept: $text"
expect_eq "$(control_text "$report" 1)" "OK" "report button"
screenshot 2-english-report
hwnd=$(awk -F'\t' '$1 == "window" { print $2; exit }' <<<"$report")
probe click --hwnd "$hwnd" --id 1 >/dev/null || fail "could not close the report"
installer_ends_with 0  # a folder kept because it holds a file of the user's is no failure
log "done"
