# AUTO: the package installs into its DefaultDir without a question, replaces
# an existing file, keeps the archive's dates and ends with exit code 0; a
# DefaultDir "%NAME%" names an environment variable's folder. With
# a TempRunCommand too, the installation and its command run exactly once.
source "$(dirname "$0")/install_lib.sh"

make_install_package auto 'ProductName = "Auto test"
DefaultDir = "C:\\qxauto"
OverwritePolicy = 2'
mkdir -p "$DRIVE_C/qxauto"
echo "old contents" >"$DRIVE_C/qxauto/readme.txt"

run_to_end "$E2E_OUT/auto.exe" 60 /auto
expect_eq "$EXIT_CODE" 0 "exit code after AUTO"
expect_installed auto "$DRIVE_C/qxauto"

# A DefaultDir "%NAME%" is the folder the environment variable NAME holds.
make_install_package autoenv 'ProductName = "Auto environment test"
DefaultDir = "%QXAUTODIR%"'
QXAUTODIR='C:\qxenv' run_to_end "$E2E_OUT/autoenv.exe" 60 AUTO
expect_eq "$EXIT_CODE" 0 "exit code after AUTO into an environment folder"
expect_installed autoenv "$DRIVE_C/qxenv"

# Both modes at once post one Next command: one run, one command.
make_install_package autotemp 'ProductName = "Auto temp test"
TempRunCommand = "qxmarker.exe C:\\autotemp-marker.txt ran"'
run_to_end "$E2E_OUT/autotemp.exe" 60 AUTO
expect_eq "$EXIT_CODE" 0 "exit code after AUTO with a temporary run"
[ -f "$DRIVE_C/autotemp-marker.txt" ] || fail "the temporary-run command did not run"
expect_eq "$(wc -l <"$DRIVE_C/autotemp-marker.txt")" 1 "runs of the command"
folder=$(tr -d '\r' <"$DRIVE_C/autotemp-marker.txt" | sed 's/ ran$//')
log "the command ran in $folder"
case "$folder" in
  *\\SFX*) ;;
  *) fail "the command ran in $folder, not in a fresh SFX folder" ;;
esac
unix_folder=$(WINEDEBUG=-all timeout 30 "$WINE" winepath -u "$folder" 2>/dev/null)
[ -n "$unix_folder" ] || fail "no Linux path for $folder"
[ -e "$unix_folder" ] && fail "the temporary folder $folder is still there"
log "ok: the temporary folder is gone"
