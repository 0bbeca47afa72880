# Leaving before the installation: Cancel in the wizard, and the agreement
# declined (Enter on dialog 133, whose default is No). Nothing is extracted,
# the wizard never shows after a declined agreement, and the exit code is 1.
source "$(dirname "$0")/install_lib.sh"

make_install_package cancel 'ProductName = "Cancel test"
DefaultDir = "C:\\qxcancel"
UninstallCommand = "uninstall.exe"'
start_installer cancel
wait_window "选择目的位置" 60 >/dev/null || fail "no wizard"
click "选择目的位置" 2
installer_ends_with 1
[ -e "$DRIVE_C/qxcancel" ] && fail "Cancel in the wizard left C:\\qxcancel behind"
log "ok: nothing extracted after Cancel"

make_install_package declined 'ProductName = "Declined test"
DefaultDir = "C:\\qxdeclined"
AgreementMode = true
AgreementText = "Terms."'
start_installer declined
wait_window "软件许可协议" 60 >/dev/null || fail "no agreement page"
press_key "软件许可协议" Return
# Ending on its own shows that no wizard waited for the user.
installer_ends_with 1
[ -e "$DRIVE_C/qxdeclined" ] && fail "the declined installation extracted files"
log "ok: declined: no wizard, nothing extracted"
