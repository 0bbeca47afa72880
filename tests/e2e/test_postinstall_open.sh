# A user's installation: the group folder is opened in a shell window, the
# post-install command is started without waiting (the finish message shows
# while it still runs), and OpenAfterInstall opens its document after the
# finish message.
source "$(dirname "$0")/postinstall_lib.sh"

make_install_package openafter 'ProductName = "QX Open"
DefaultDir = "C:\\qxopen"
GroupName = "QX Open|Read me.lnk?readme.txt"
PostInstallCommand = "<WINDIR>\\notepad.exe"
WaitForPostInstall = false
OpenAfterInstall = "readme.txt"'
start_installer openafter
wait_window "选择目的位置" 60 >/dev/null || fail "no wizard"
click "选择目的位置" 1
wait_message "安装" 120 >/dev/null || fail "no finish message"
screenshot finish-message
# Top-level windows of a program with this caption (exact), one line each.
windows_of() { probe list --exe "$1" --caption "$2" | awk -F'\t' '$1 == "window"'; }
[ -n "$(windows_of explorer.exe "QX Open")" ] || fail "the group folder was not opened"
log "ok: the group folder is open in a shell window"
[ -n "$(windows_of notepad.exe "(未命名) - 记事本")" ] || fail "the post-install command is not running"
log "ok: the finish message shows while the post-install command still runs"
[ -n "$(windows_of notepad.exe "readme.txt - 记事本")" ] && fail "the document opened before the finish message"
click_message "安装" 1
installer_ends_with 0
deadline=$((SECONDS + 20))
until [ -n "$(windows_of notepad.exe "readme.txt - 记事本")" ] || [ $SECONDS -ge $deadline ]; do sleep 0.5; done
[ -n "$(windows_of notepad.exe "readme.txt - 记事本")" ] || fail "OpenAfterInstall did not open the document"
log "ok: the document is open"
