# Programs after the installation: the PostInstallCommand, waited for, has
# run when the finish question appears; Yes starts LaunchProgram in its
# folder. Temporary-run mode without AUTO asks nothing, runs its command in a
# fresh folder and removes it.
source "$(dirname "$0")/install_lib.sh"

make_install_package runafter 'ProductName = "Run after test"
DefaultDir = "C:\\qx run"
PostInstallCommand = "qxmarker.exe C:\\post-marker.txt waited"
WaitForPostInstall = true
LaunchProgram = "qxmarker.exe C:\\launch-marker.txt launched"'
start_installer runafter
wait_window "选择目的位置" 60 >/dev/null || fail "no wizard"
click "选择目的位置" 1
listing=$(wait_message "确认" 120) || fail "no finish question"
control_text "$listing" 65535 | grep -q '你希望立即启动程序文件吗' || fail "not the finish question"
[ -f "$DRIVE_C/post-marker.txt" ] || fail "the post-install command had not run before the finish"
expect_eq "$(tr -d '\r' <"$DRIVE_C/post-marker.txt")" 'C:\qx run waited' "post-install command's folder and words"
[ -e "$DRIVE_C/launch-marker.txt" ] && fail "the program started before the answer"
screenshot finish-question
click_message "确认" 6
installer_ends_with 0
# The program runs on its own after the installer: its line comes when it comes.
launched() {
  [ -f "$DRIVE_C/launch-marker.txt" ] || fail "Yes did not start the program"
  expect_eq "$(tr -d '\r' <"$DRIVE_C/launch-marker.txt")" 'C:\qx run launched' "program's folder and parameters"
}
eventually 30 launched

make_install_package temprun 'ProductName = "Temporary run test"
TempRunCommand = "qxmarker.exe C:\\temprun-marker.txt ran"'
start_installer temprun
installer_ends_with 0
[ -f "$DRIVE_C/temprun-marker.txt" ] || fail "the temporary-run command did not run"
expect_eq "$(wc -l <"$DRIVE_C/temprun-marker.txt")" 1 "runs of the command"
folder=$(tr -d '\r' <"$DRIVE_C/temprun-marker.txt" | sed 's/ ran$//')
[[ "$folder" =~ \\SFX[0-9a-f]{16}$ ]] || fail "the command ran in $folder, not in a fresh private SFX folder"
unix_folder=$(timeout 30 "$WINE" winepath -u "$folder" 2>/dev/null)
[ -n "$unix_folder" ] || fail "no Linux path for $folder"
[ -e "$unix_folder" ] && fail "the temporary folder $folder is still there"
log "ok: the temporary folder is gone"
