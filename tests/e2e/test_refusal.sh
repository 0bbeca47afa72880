# A package for Windows 98 and NT 4 only refuses to run on the Windows 7 that
# Wine reports: one message box, no background window, exit code 3 (refused).
source "$(dirname "$0")/lib.sh"

make_package refuse '[settings]
ProductName = "Refusal test"
OsFlags = 6'

WINEDEBUG=+relay start_program "$E2E_OUT/refuse.exe"
pid=$STARTED_PID
box=$(probe wait --exe refuse.exe --class '#32770' --timeout 30) || fail "no message box"
screenshot refusal
log "$box"

expect_eq "$(window_field "$box" 6)" "Error" "caption"
# The probe writes line ends as \r and \n: compared in that form, nothing is trimmed.
text=$(control_text "$box" 65535)
expected='安装操作已中止. 此安装操作仅能在下列系统上执行:\r\n\r\nWindows 98\r\nWindows NT 4.x\r\n'
expect_eq "$text" "$expected" "message text"
# Only an OK button: Wine's message box numbers its buttons by their result.
buttons=$(awk -F'\t' '$1 == "control" && $4 == "Button" { print $3 }' <<<"$box" | tr '\n' ' ')
expect_eq "$buttons" "1 " "buttons"

probe click --exe refuse.exe --class '#32770' --id 1 >/dev/null || fail "could not press OK"
wait_exit "$pid" 20 || fail "the stub did not end after OK"
expect_eq "$EXIT_CODE" 3 "exit code"
if grep -a -q -E 'Call user32.(CreateDialogIndirectParam|DialogBoxIndirectParam)' "$E2E_OUT/refuse.wine.log"; then
  fail "the background window was shown after the refusal"
fi
grep -a 'Call user32.MessageBoxW' "$E2E_OUT/refuse.wine.log" |
  grep -q 'MessageBoxW(00000000,.*,00000000) ret=' ||
  fail "the message box has an owner or more than an OK button"
