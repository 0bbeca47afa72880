# The raw settings texts, as any producer may write them: a group that is only
# a folder, registry lines in every form (comments take an index, an
# abbreviated root means HKEY_CURRENT_USER, "$i-7" is 7, "=" in the data),
# and an uninstall program sent to the Windows folder by the folder map.
source "$(dirname "$0")/postinstall_lib.sh"

make_install_package raw 'ProductName = "QX Raw"
DefaultDir = "C:\\qxraw"
GroupName = "QX Raw Group"
FolderMap = "uninst.exe=<WINDIR>"
UninstallCommand = "uninst.exe /remove"
RegistryEntries = [
  "; a comment line",
  "  HKLM\\Software\\QX Raw\\Abbreviated=1  ",
  "HKEY_CURRENT_USER\\Software\\QX Raw\\Negative=$i-7",
  "",
  "HKEY_CURRENT_USER\\Software\\QX Raw\\Equals=a=b=c",
  "HKEY_LOCAL_MACHINE\\Software\\QX Raw\\=\"<WINDIR>\\x\"",
  "HKEY_CURRENT_USER\\Software\\QX Raw\\Keys Only",
]'
run_to_end "$E2E_OUT/raw.exe" 90 /AUTO
expect_eq "$EXIT_CODE" 0 "exit code"

[ -d "$PROGRAMS_UNIX/QX Raw Group" ] || fail "no group folder"
expect_eq "$(ls -A "$PROGRAMS_UNIX/QX Raw Group" | wc -l)" 0 "shortcuts in a group without definitions"
expect_eq "$(reg_value 'HKCU\Software\QX Raw' Abbreviated)" 'REG_SZ 1' "HKLM written as HKEY_CURRENT_USER"
reg_value 'HKLM\Software\QX Raw' Abbreviated >/dev/null && fail "HKLM was taken as the local machine"
expect_eq "$(reg_value 'HKCU\Software\QX Raw' Negative)" 'REG_DWORD 0x7' "\$i-7"
expect_eq "$(reg_value 'HKCU\Software\QX Raw' Equals)" 'REG_SZ a=b=c' "data with ="
expect_eq "$(reg_value 'HKLM\Software\QX Raw' '')" 'REG_SZ C:\windows\x' "default value, quotes removed, macro expanded"
reg_key_exists 'HKCU\Software\QX Raw\Keys Only' || fail "the key-only line made no key"
expect_eq "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QX Raw' UninstallString)" \
  'REG_SZ C:\windows\uninst.exe /remove' "UninstallString from the folder map"

log_file="$DRIVE_C/qxraw/!sfxunst.ini"
iconv -f GBK -t UTF-8 <"$log_file"
section() { tr -d '\r' <"$log_file" | awk -v s="[$1]" '$0 == s { on = 1; next } /^\[/ { on = 0 } on && NF'; }
expect_eq "$(section Group)" "Name=$PROGRAMS_WIN\\QX Raw Group" "group logged without a final backslash"
expected='1=HKLM\Software\QX Raw\Abbreviated|2=HKEY_CURRENT_USER\Software\QX Raw\Negative|4=HKEY_CURRENT_USER\Software\QX Raw\Equals|5=HKEY_LOCAL_MACHINE\Software\QX Raw\|6=HKEY_CURRENT_USER\Software\QX Raw\Keys Only\|'
expect_eq "$(section Registry | tr '\n' '|')" "$expected" "registry log keys are line indexes"
