# The example project installs in AUTO mode and its installed-programs entry
# removes it again: the destination folder, the program group and the entry
# are gone.
source "$(dirname "$0")/uninstall_lib.sh"
programs_folder

"$QUORVIX" build "$QX_ROOT/examples/hello/project.toml" --stub "$STUB" -o "$E2E_OUT/hello.exe" \
  >>"$E2E_OUT/builder.log" 2>&1 || fail "quorvix build failed: $(tail -3 "$E2E_OUT/builder.log")"
run_uninstaller 120 "$E2E_OUT/hello.exe" /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of the installation"
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\HelloDemo'
command=$(reg_value "$entry" UninstallString | sed 's/.*REG_SZ[[:space:]]*//')
[ -n "$command" ] || fail "no installed-programs entry under the example's id"
app=$DRIVE_C/Program\ Files/Hello\ Demo
[ -f "$app/readme.txt" ] && [ -d "$PROGRAMS_UNIX/Hello Demo" ] || fail "the example is not installed"

program=$(sed 's/^"\([^"]*\)".*/\1/; t; s/ .*//' <<<"$command")
run_uninstaller 90 "$program" /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of the uninstallation"
reg_key_exists "$entry" && fail "the installed-programs entry is still there"
[ -e "$PROGRAMS_UNIX/Hello Demo" ] && fail "the program group is still there"
wait_gone "$app" 30 "the destination folder"
