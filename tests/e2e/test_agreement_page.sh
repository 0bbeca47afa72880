# The agreement page: its texts, Enter and Esc decline (the wizard never
# shows), Yes goes on.
source "$(dirname "$0")/background_lib.sh"

long_text=$(for i in $(seq 60); do printf 'Clause %d: the licensee may install this software.\\r\\n' "$i"; done)
bg_package agreement <<TOML
BackgroundColor = "#FFFFFF"
GradientEnabled = true
GradientTop = "#000080"
GradientBottom = "#000000"
AgreementMode = true
AgreementText = "$long_text"
TOML

# Enter chooses the default button, No.
start_installer agreement
expect_window "软件许可协议" 60 \
  1 "是(&Y)" "Yes button" \
  2 "否(&N)" "No button" \
  103 "你接受上述许可协议的所有条款吗? 如果你选择 [否], 安装程序将关闭. 要继续安装操作, 你必须接受此协议." "question" \
  101 'Clause 1: *Clause 60: *' "agreement text"
echo "$LISTING"
screenshot agreement
press_key "软件许可协议" Return
# Ending on its own shows that no wizard waited for the user.
installer_ends 1

# Esc declines too.
start_installer agreement
probe wait --exe agreement.exe --caption "软件许可协议" --timeout 60 >/dev/null || fail "no agreement page"
press_key "软件许可协议" Escape
installer_ends 1

# Yes accepts without reading to the end: the page closes and the wizard takes over.
start_installer agreement
probe wait --exe agreement.exe --caption "软件许可协议" --timeout 60 >/dev/null || fail "no agreement page"
probe click --exe agreement.exe --caption "软件许可协议" --id 1 >/dev/null || fail "could not press Yes"
probe gone --exe agreement.exe --caption "软件许可协议" --timeout 30 || fail "the page stayed after Yes"
cancel_wizard_if_shown
log "done"
