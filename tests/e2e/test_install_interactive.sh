# A user's installation: the information page, Next; the wizard with its
# texts; another folder typed in, Next; the progress dialog; the finish
# message, OK; the files are in the typed folder. Screenshots of each page.
source "$(dirname "$0")/install_lib.sh"

make_install_package interactive 'ProductName = "Interactive Test"
DefaultDir = "C:\\qxdefault"
AgreementText = "Read me first."
AgreementMode = false'
# A larger file keeps the progress dialog up long enough to be seen; random
# bytes are stored anyway, so the fastest level packs them.
head -c 80000000 /dev/urandom >"$E2E_OUT/interactive-payload/big.bin"
"$QUORVIX" build "$E2E_OUT/interactive.toml" -o "$E2E_OUT/interactive.exe" --stub "$STUB" --level 1 \
  >>"$E2E_OUT/builder.log" 2>&1 || fail "quorvix build failed"

start_installer interactive
expect_window "信息" 60 101 '*Read me first*' "information text"
screenshot 1-information
click "信息" 1

expect_window "选择目的位置" 30 \
  101 'C:\\qxdefault' "folder edit" \
  1 "下一步(&N)" "Next button" \
  2 "取消(&C)" "Cancel button" \
  104 "上一步(&B)" "Back button" \
  102 "浏览(&R)..." "Browse button" \
  130 "信息(&I)..." "About button"
echo "$LISTING"
screenshot 2-wizard
# The painted heading and paragraph are not controls: 2-wizard.png shows them.

probe type --exe interactive.exe --caption "选择目的位置" --id 101 --text 'C:\qx other' >/dev/null ||
  fail "could not type the folder"
# The progress dialog shows "please wait" texts before its first file and is
# gone after the last one: the watch for its status line begins before Next.
watch_window progress.txt --exe interactive.exe --caption "安装..." --shows 102 "Install: " --timeout 120
click "选择目的位置" 1
watch_end && screenshot 3-progress
cat progress.txt
[ -s progress.txt ] || fail "no progress dialog"
expect_eq "$(control_text "$(cat progress.txt)" 102)" "Install: " "progress status line"

listing=$(wait_message "安装" 120) || fail "no finish message"
echo "$listing"
control_text "$listing" 65535 | grep -q '安装程序已经完成复制文件到你的计算机' || fail "not the finish message"
screenshot 4-finish
click_message "安装" 1
installer_ends_with 0
expect_installed interactive "$DRIVE_C/qx other"
[ -e "$DRIVE_C/qxdefault" ] && fail "the default folder was created too"
log "done"
