# The information page: Enter goes on (its default button is Next), Esc cancels
# the installation before the wizard shows.
source "$(dirname "$0")/background_lib.sh"

bg_package info <<'TOML'
AgreementMode = false
AgreementText = "Read me."
TOML

start_installer info
probe wait --caption "信息" --timeout 60 >/dev/null || fail "no information page"
press_key "信息" Escape
installer_ends  # on its own: no wizard waited for the user

start_installer info
probe wait --caption "信息" --timeout 60 >/dev/null || fail "no information page"
press_key "信息" Return
probe gone --caption "信息" --timeout 10 || fail "Enter did not leave the page"
if probe wait --caption "选择目的位置" --timeout 3 >/dev/null; then
  probe click --caption "选择目的位置" --id 2 >/dev/null
fi
installer_ends
log "done"
