# A stub without a data block still reaches the background window; the archive
# cannot be read, so the run ends with exit code 2 (failed).
#
# How the test sees that BACKDLG was reached, with no test-only code in the stub:
# Wine's relay trace, limited by run.sh (RelayInclude) to the dialog calls, the
# search for their templates and MessageBoxW, logs each call with its arguments
# and, when the call returns, its result: FindResourceExA the template's name,
# then CreateDialogIndirectParamW the owner, and the window it returns (0 when
# it could not be made). The window itself may be gone before any probe could
# look at it.
source "$(dirname "$0")/lib.sh"

cp "$STUB" "$E2E_OUT/bare.exe"
WINEDEBUG=+relay start_program "$E2E_OUT/bare.exe"
pid=$STARTED_PID

# Whatever the background window does with a package that has no archive, it
# ends once its messages are answered: press OK on each message box (the one
# kind of dialog with a static 65535) and close any other window.
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
  if found=$(probe wait --exe bare.exe --class '#32770' --timeout 2); then
    screenshot "dialog-$SECONDS"
    hwnd=$(window_field "$found" 2)
    text=$(control_text "$found" 65535)
    if [ -n "$text" ]; then
      log "answering: $text"
      probe click --hwnd "$hwnd" --id 1 >/dev/null
    else
      log "closing: $(window_field "$found" 6)"
      probe close --hwnd "$hwnd" >/dev/null
    fi
    # The click is posted: the next look must not find this window again.
    probe gone --hwnd "$hwnd" --timeout 30 >/dev/null || log "still there: $hwnd"
  fi
done
wait_exit "$pid" 10 || fail "the stub did not end"
expect_eq "$EXIT_CODE" 2 "exit code"

trace=$E2E_OUT/bare.wine.log
backdlg_shown "$trace"
log "BACKDLG was shown"
