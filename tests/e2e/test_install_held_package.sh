# While the setup runs, its package cannot be renamed or replaced (it holds
# its own file open without write or delete sharing), and Cancel in the
# progress dialog rolls back what the installation had written: the folder it
# created is gone again.
source "$(dirname "$0")/install_lib.sh"

make_install_package held 'ProductName = "Held Test"
DefaultDir = "C:\\qxheld"'
# Enough files that Cancel comes while they are still being written (it is
# taken between files).
mkdir -p "$E2E_OUT/held-payload/many"
for i in $(seq 1 3000); do echo "file $i" >"$E2E_OUT/held-payload/many/f$i.txt"; done
"$QUORVIX" build "$E2E_OUT/held.toml" -o "$E2E_OUT/held.exe" --stub "$STUB" --level 1 \
  >>"$E2E_OUT/builder.log" 2>&1 || fail "quorvix build failed"

start_installer held
wait_window "选择目的位置" 60 >/dev/null || fail "no wizard"
package=$(WINEDEBUG=-all timeout 30 "$WINE" winepath -w "$E2E_OUT/held.exe" 2>/dev/null | tr -d '\r')
WINEDEBUG=-all timeout 60 "$WINE" cmd /c move "$package" "${package%.exe}-moved.exe" >/dev/null 2>&1
[ -f "$E2E_OUT/held.exe" ] || fail "the running package could be renamed"
[ -e "$E2E_OUT/held-moved.exe" ] && fail "a renamed copy appeared"
log "ok: the running package cannot be renamed"

click "选择目的位置" 1
# The setup reads its messages between files: a posted click waits there.
pressed=""
for _ in $(seq 1 100); do
  if probe click --exe held.exe --caption "安装..." --id 2 --post >/dev/null 2>&1; then pressed=1; break; fi
  sleep 0.2
done
[ -n "$pressed" ] || fail "no progress dialog to cancel"
log "posted Cancel to the progress dialog"
installer_ends_with 1
[ -e "$DRIVE_C/qxheld" ] && fail "Cancel in the progress dialog left $(ls -R "$DRIVE_C/qxheld")"
log "ok: Cancel in the progress dialog rolled the installation back"
