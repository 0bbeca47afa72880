# What an installation leaves behind, in AUTO mode: the start-menu group with
# its shortcuts (target, arguments, working folder), the registry values from
# the project's tables, the uninstall key with its values, and the uninstall
# log "!sfxunst.ini" byte for byte. The group folder is not opened in AUTO.
source "$(dirname "$0")/postinstall_lib.sh"

PACKAGE_TOP=$(cat <<'TOML'
uninstall = "qxmarker.exe C:\\uninstall-marker.txt"
[group]
name = 'QX Vendor\QX Post'
[[shortcut]]
name = "Marker"
target = "qxmarker.exe"
arguments = 'C:\lnk-marker.txt from <INSTALLDIR>'
[[shortcut]]
name = "Guide"
target = 'docs\guide.txt'
[[registry]]
root = "HKLM"
key = 'Software\QX Post'
value = "Path"
string = "<INSTALLDIR>"
[[registry]]
root = "HKCU"
key = 'Software\QX Post'
value = "Count"
number = 42
[[registry]]
root = "HKCU"
key = 'Software\QX Post'
value = ""
string = "默认 value"
[[registry]]
root = "HKCU"
key = 'Software\QX Post\Empty'
TOML
) make_install_package post 'ProductName = "QX Post 1.0"
DisplayVersion = "2.5"
DefaultDir = "C:\\qx post"'
run_to_end "$E2E_OUT/post.exe" 90 /AUTO
expect_eq "$EXIT_CODE" 0 "exit code"
expect_installed post "$DRIVE_C/qx post"

log "Programs folder: $PROGRAMS_WIN"
# A shell window is a program of its own, started before the installer ended:
# an explorer process of this prefix beside the desktop's, window or not yet.
shell_programs() {
  local pid
  for pid in $(pgrep -f 'explorer\.exe'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -v '/desktop'
  done
}
shell=$(shell_programs)
[ -z "$shell" ] || fail "the group folder was opened in AUTO mode: $shell"
probe list --exe explorer.exe --caption "QX Post" | grep -q '^window' && fail "the group folder was opened in AUTO mode"
log "ok: no shell window in AUTO mode"
group="$PROGRAMS_UNIX/QX Vendor/QX Post"
[ -d "$group" ] || fail "no group folder $group"
expect_eq "$(cd "$group" && ls | tr '\n' ' ')" "Guide.lnk Marker.lnk " "shortcuts in the group"
marker_lnk="$PROGRAMS_WIN\\QX Vendor\\QX Post\\Marker.lnk"
expect_eq "$(lnk_field "$marker_lnk" target)" 'C:\qx post\qxmarker.exe' "shortcut target"
expect_eq "$(lnk_field "$marker_lnk" arguments)" 'C:\lnk-marker.txt from C:\qx post' "shortcut arguments"
expect_eq "$(lnk_field "$marker_lnk" folder)" 'C:\qx post' "shortcut working folder"
expect_eq "$(lnk_field "$marker_lnk" description)" 'C:\qx post\qxmarker.exe' "shortcut description"
guide_lnk="$PROGRAMS_WIN\\QX Vendor\\QX Post\\Guide.lnk"
expect_eq "$(lnk_field "$guide_lnk" target)" 'C:\qx post\docs\guide.txt' "second shortcut's target"
expect_eq "$(lnk_field "$guide_lnk" folder)" 'C:\qx post\docs' "second shortcut's folder"

expect_eq "$(reg_value 'HKLM\Software\QX Post' Path)" 'REG_SZ C:\qx post' "string value with a macro"
expect_eq "$(reg_value 'HKCU\Software\QX Post' Count)" 'REG_DWORD 0x2a' "number value"
expect_eq "$(reg_value 'HKCU\Software\QX Post' '')" 'REG_SZ 默认 value' "default value"
reg_key_exists 'HKCU\Software\QX Post\Empty' || fail "the key without values is missing"
log "ok: key without values"

uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QX Post 1.0'
expect_eq "$(reg_value "$uninstall" DisplayName)" 'REG_SZ QX Post 1.0' "DisplayName"
expect_eq "$(reg_value "$uninstall" UninstallString)" \
  'REG_SZ "C:\qx post\qxmarker.exe" C:\uninstall-marker.txt' "UninstallString"
expect_eq "$(reg_value "$uninstall" DisplayIcon)" 'REG_SZ C:\qx post\qxmarker.exe' "DisplayIcon"
expect_eq "$(reg_value "$uninstall" InstallLocation)" 'REG_SZ C:\qx post' "InstallLocation"
expect_eq "$(reg_value "$uninstall" DisplayVersion)" 'REG_SZ 2.5' "DisplayVersion"
size_kb=$(( ($(stat -c %s "$E2E_OUT/post-payload/readme.txt") + $(stat -c %s "$E2E_OUT/post-payload/docs/guide.txt") +
  $(stat -c %s "$E2E_OUT/post-payload/qxmarker.exe") + 1023) / 1024 ))
expect_eq "$(reg_value "$uninstall" EstimatedSize)" "REG_DWORD $(printf '0x%x' "$size_kb")" "EstimatedSize"
expect_eq "$(reg_value "$uninstall" NoModify)" 'REG_DWORD 0x1' "NoModify"
expect_eq "$(reg_value "$uninstall" NoRepair)" 'REG_DWORD 0x1' "NoRepair"

log_file="$DRIVE_C/qx post/!sfxunst.ini"
[ -f "$log_file" ] || fail "no uninstall log"
log "the uninstall log:"
iconv -f GBK -t UTF-8 <"$log_file"
actual=$(iconv -f GBK -t UTF-8 <"$log_file" | sed -E '2s/^Date=[0-9]{4}\/[0-9]{1,2}\/[0-9]{1,2}\r$/Date=<today>\r/')
expected=$(printf '%s\r\n' \
  '[Installation]' 'Date=<today>' 'Name=QX Post 1.0' 'Id=QX Post 1.0' 'Language=auto' 'CodePage=936' '' \
  '[Files]' \
  'C:\qx post\docs=<new>' 'C:\qx post\docs\guide.txt=<new>' 'C:\qx post\qxmarker.exe=<new>' \
  'C:\qx post\readme.txt=<new>' \
  "$PROGRAMS_WIN\\QX Vendor=<new>" "$PROGRAMS_WIN\\QX Vendor\\QX Post=<new>" '' \
  '[Group]' "Name=$PROGRAMS_WIN\\QX Vendor\\QX Post\\" \
  "Link 1=$PROGRAMS_WIN\\QX Vendor\\QX Post\\Marker.lnk" "Link 2=$PROGRAMS_WIN\\QX Vendor\\QX Post\\Guide.lnk" '' \
  '[Uninstall]' 'Key=QX Post 1.0' '' \
  '[Registry]' '0=HKEY_LOCAL_MACHINE\Software\QX Post\Path' '1=HKEY_CURRENT_USER\Software\QX Post\Count' \
  '2=HKEY_CURRENT_USER\Software\QX Post\' '3=HKEY_CURRENT_USER\Software\QX Post\Empty\' '')
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") | cat -A | head -40
  fail "the uninstall log differs"
fi
log "ok: the uninstall log, byte for byte"
