# The information page: Enter goes on (its default button is Next), Esc cancels
# the installation before the wizard shows.
source "$(dirname "$0")/background_lib.sh"

bg_package info <<'TOML'
AgreementMode = false
AgreementText = "Read me."
TOML

start_installer info
probe wait --exe info.exe --caption "信息" --timeout 60 >/dev/null || fail "no information page"
press_key "信息" Escape
installer_ends 1  # on its own: no wizard waited for the user

start_installer info
probe wait --exe info.exe --caption "信息" --timeout 60 >/dev/null || fail "no information page"
press_key "信息" Return
probe gone --exe info.exe --caption "信息" --timeout 30 || fail "Enter did not leave the page"
cancel_wizard_if_shown
log "done"
