# With Wine set to report Windows 98, a package for Windows 98 runs: no refusal,
# the background window BACKDLG is shown (see test_no_data_block.sh for how the
# relay trace tells).
source "$(dirname "$0")/lib.sh"

make_package win98only '[settings]
ProductName = "Windows 98 test"
OsFlags = 2'

# Only this program sees Windows 98: the setting is keyed by its file name.
reg_add 'HKCU\Software\Wine\AppDefaults\win98only.exe' /v Version /d win98 || fail "could not set the Windows version"

WINEDEBUG=+relay start_program "$E2E_OUT/win98only.exe"
pid=$STARTED_PID
trace=$E2E_OUT/win98only.wine.log
deadline=$((SECONDS + 60))
until grep -a -q -E 'Call user32.(CreateDialogIndirectParam[AW]|MessageBoxW)' "$trace"; do
  kill -0 "$pid" 2>/dev/null || break
  [ $SECONDS -ge $deadline ] && fail "neither BACKDLG nor an end after 60 s"
  sleep 0.5
done
screenshot started
backdlg_shown "$trace"
log "BACKDLG was shown"
if grep -a 'Call user32.MessageBoxW' "$trace" | grep -q 'Windows 98'; then
  fail "the refusal appeared"
fi
