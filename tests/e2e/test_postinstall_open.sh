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
# The shell and the post-install command are programs of their own: their
# windows come when they come, the finish message waits for neither.
window_comes() {  # exe caption seconds
  probe wait --exe "$1" --caption "$2" --timeout "$3" >/dev/null
}
window_comes explorer.exe "QX Open" 60 || fail "the group folder was not opened"
log "ok: the group folder is open in a shell window"
window_comes notepad.exe "(未命名) - 记事本" 60 || fail "the post-install command is not running"
log "ok: the finish message shows while the post-install command still runs"
screenshot finish-message
probe list --exe notepad.exe --caption "readme.txt - 记事本" | grep -q '^window' &&
  fail "the document opened before the finish message"
click_message "安装" 1
installer_ends_with 0
window_comes notepad.exe "readme.txt - 记事本" 60 || fail "OpenAfterInstall did not open the document"
log "ok: the document is open"
