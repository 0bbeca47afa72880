# An encrypted package under Wine: the password question and the keep-password
# question with their texts; the right password installs every file (Yes to
# all: no further question), a wrong one ends with the CRC failure message,
# Cancel ends the installation with exit code 1 and writes nothing more.
source "$(dirname "$0")/questions_lib.sh"

payload=$E2E_OUT/secret-payload
mkdir -p "$payload"
seq 1 3000 >"$payload/a.txt"
echo "bee" >"$payload/b.txt"
head -c 20000 /dev/urandom >"$payload/c.bin"
printf 'open sesame\n' >"$E2E_OUT/password.txt"
# Method 1: a wrong key turns any LZ77 stream into bytes of the stored size
# that fail their CRC (a method-2 stream may also end short).
make_question_package secret 'password_file = "password.txt"
method = 1' 'ProductName = "Secret test"
DefaultDir = "C:\\qxsecret"'
"$QUORVIX" test "$E2E_OUT/secret.exe" --password-file "$E2E_OUT/password.txt" >"$E2E_OUT/quorvix-test.txt" ||
  fail "quorvix test with the right password: $(cat "$E2E_OUT/quorvix-test.txt")"
target=$DRIVE_C/qxsecret

# Types the password into the question about the entry, then OK.
give_password() {  # entry password
  local hwnd
  expect_window "输入密码..." 60 103 "'$1' 受密码保护. 请输入密码." "password prompt"
  echo "$LISTING"
  hwnd=$(window_field "$LISTING" 2)
  probe type --hwnd "$hwnd" --id 101 --text "$2" >/dev/null || fail "could not type the password"
  probe click --hwnd "$hwnd" --id 1 >/dev/null || fail "could not press OK"
  log "typed the password for $1"
}

log "run 1: the right password, then Yes to all"
start_and_confirm_folder secret
expect_window "输入密码..." 60 1 "确定(&O)" "OK button" 2 "取消(&C)" "Cancel button"
screenshot 1-password
give_password A.txt "open sesame"
listing=$(wait_question "密码" "'B.txt'" 30) || fail "no keep-password question for b.txt"
echo "$listing"
expect_eq "$(control_text "$listing" 101)" "'B.txt' 受密码保护.\\n你希望保留当前密码吗?" "keep-password question"
for b in "1 是(&Y)" "2 否(&N)" "3 全部都是(&T)"; do
  expect_eq "$(control_text "$listing" "${b%% *}")" "${b#* }" "button ${b%% *}"
done
screenshot 2-keep-password
answer "$listing" 3 "Yes to all"
finish_installation
for f in a.txt b.txt c.bin; do cmp -s "$payload/$f" "$target/$f" || fail "$f differs from the payload"; done
log "ok: every file installed and decrypted"

log "run 2: a wrong password"
rm -rf "$target"
start_and_confirm_folder secret
give_password A.txt "open sesamE"
listing=$(wait_question "密码" "'B.txt'" 30) || fail "no keep-password question for b.txt"
answer "$listing" 3 "Yes to all"
listing=$(wait_message "Error" 60) || fail "no failure message"
expect_eq "$(control_text "$listing" 65535)" \
  "The hilited file( s ) failed CRC validation\\nRolled back: every file is as it was before." "failure message"
click_message "Error" 1
installer_ends_with 2
[ -z "$(ls -A "$target" 2>/dev/null)" ] || fail "the failed installation left files: $(ls -A "$target")"

log "run 3: Cancel in the password question"
rm -rf "$target"
start_and_confirm_folder secret
probe wait --exe "$INSTALLER_EXE" --caption "输入密码..." --timeout 60 >/dev/null || fail "no password question"
click "输入密码..." 2
installer_ends_with 1
[ -e "$target/a.txt" ] && fail "a.txt was written after Cancel"
log "ok: nothing written after Cancel"
log "done"
