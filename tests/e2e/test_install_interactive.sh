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
listing=$(wait_window "信息" 60) || fail "no information page"
control_text "$listing" 101 | grep -q 'Read me first' || fail "the information text is missing"
sleep 1
screenshot 1-information
click "信息" 1

listing=$(wait_window "选择目的位置" 30) || fail "no wizard after the information page"
echo "$listing"
expect_eq "$(control_text "$listing" 101)" 'C:\\qxdefault' "folder edit"
expect_eq "$(control_text "$listing" 1)" "下一步(&N)" "Next button"
expect_eq "$(control_text "$listing" 2)" "取消(&C)" "Cancel button"
expect_eq "$(control_text "$listing" 104)" "上一步(&B)" "Back button"
expect_eq "$(control_text "$listing" 102)" "浏览(&R)..." "Browse button"
expect_eq "$(control_text "$listing" 130)" "信息(&I)..." "About button"
sleep 1
screenshot 2-wizard
# The painted heading and paragraph are not controls: 2-wizard.png shows them.

probe type --exe interactive.exe --caption "选择目的位置" --id 101 --text 'C:\qx other' >/dev/null ||
  fail "could not type the folder"
# The watch for the progress dialog starts before Next: a probe takes a while to start.
(wait_window "安装..." 30 >progress.txt && screenshot 3-progress) &
watcher=$!
sleep 3
click "选择目的位置" 1
wait "$watcher" || fail "no progress dialog"
cat progress.txt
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
