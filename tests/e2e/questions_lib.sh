# Shared by the tests of the questions asked during the extraction.
source "$(dirname "${BASH_SOURCE[0]}")/install_lib.sh"

# NAME.exe from the files already in NAME-payload (each dated 2020-05-17
# 10:20:30), with the given top-level keys and settings.
make_question_package() {  # name top-level-keys settings-text
  touch -d '2020-05-17 10:20:30' "$E2E_OUT/$1-payload"/*
  printf 'files = "%s"\n%s\n[settings]\n%s\n' "$1-payload" "$2" "$3" >"$E2E_OUT/$1.toml"
  "$QUORVIX" build "$E2E_OUT/$1.toml" -o "$E2E_OUT/$1.exe" --stub "$STUB" \
    >>"$E2E_OUT/builder.log" 2>&1 || fail "quorvix build $1 failed: $(tail -3 "$E2E_OUT/builder.log")"
}

# Starts the installer and confirms the wizard's folder with Next.
start_and_confirm_folder() {  # name
  start_installer "$1"
  wait_window "选择目的位置" 60 >/dev/null || fail "no wizard"
  click "选择目的位置" 1
}

# Waits for the question with this caption whose control 101 contains the
# text (no * or ? in it); prints its listing.
wait_question() {  # caption text seconds
  wait_window "$1" "$3" --shows 101 "*$2*"
}

# Answers the question shown in the listing with the button id.
answer() {  # listing id what
  local hwnd
  hwnd=$(window_field "$1" 2)
  probe click --hwnd "$hwnd" --id "$2" >/dev/null || fail "could not press $2 ($3)"
  log "answered $3"
}

# The finish message, OK, and the installer's exit code 0.
finish_installation() {
  wait_message "安装" 60 >/dev/null || fail "no finish message (a question left open?)"
  click_message "安装" 1
  installer_ends_with 0
}
