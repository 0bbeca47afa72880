# A registry entry that cannot be written (a key name longer than the
# registry's 255 characters) is reported after the files: the message names
# it, the other steps still run (the good value is written), and the exit
# code is 2.
source "$(dirname "$0")/install_lib.sh"

long=$(printf 'k%.0s' $(seq 1 300))
make_install_package regfail "ProductName = \"Reg Fail\"
DefaultDir = 'C:\qxregfail'
RegistryEntries = ['HKEY_CURRENT_USER\Software\\$long\V=1', 'HKEY_CURRENT_USER\Software\QxRegFail\Good=yes']"
start_installer regfail /auto
listing=$(wait_message "Error" 60) || fail "no message about the registry entry"
control_text "$listing" 65535 | grep -q 'a registry entry' || fail "the message does not name the registry entry"
click_message "Error" 1
installer_ends_with 2
expect_installed regfail "$DRIVE_C/qxregfail"
timeout 60 "$WINE" reg query 'HKCU\Software\QxRegFail' /v Good >/dev/null 2>&1 || fail "the good value was not written"
log "ok: the failed registry entry is reported, the rest is done"
