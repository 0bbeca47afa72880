# DLL planting against the uninstaller: marker DLLs planted in the temporary
# folder (where its copy used to run, as its working folder) and beside the
# uninstaller in the installation folder, with native loading forced for
# their names, are loaded neither by the uninstaller nor by its copy, which
# runs from a private folder of its own. The control: a program without
# protection started from the temporary folder loads them.
source "$(dirname "$0")/uninstall_lib.sh"

PLANT=$QX_ROOT/build/x86_64/qxplant.dll
LOADLIB=$QX_ROOT/build/x86_64/qxloadlib.exe
[ -f "$PLANT" ] && [ -f "$LOADLIB" ] || fail "qxplant.dll or qxloadlib.exe is not built"
# version and uxtheme are loaded by name before a program's first line (Wine
# takes them from the program's folder then); the others at run time.
EARLY="version uxtheme"
LATE="msvfw32 msimg32 winmm dwmapi"

temp_win=$(timeout 30 "$WINE" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
temp_unix=$(timeout 30 "$WINE" winepath -u "$temp_win" 2>/dev/null | tr -d '\r')
[ -d "$temp_unix" ] || fail "no temporary folder ($temp_win)"
app=$DRIVE_C/qxplanted
mkdir -p "$app"
echo readme >"$app/readme.txt"
cp "$UNINSTALLER" "$app/uninstall.exe"
for name in $EARLY $LATE; do cp "$PLANT" "$temp_unix/$name.dll"; done
for name in $LATE; do cp "$PLANT" "$app/$name.dll"; done
# The prefix serves the tests after this one.
cleanup() { for name in $EARLY $LATE; do rm -f "$temp_unix/$name.dll"; done; }
trap cleanup EXIT
export WINEDLLOVERRIDES="$(tr ' ' ',' <<<"$EARLY $LATE")=n,b;${WINEDLLOVERRIDES:-winemenubuilder.exe=d}"
log "overrides: $WINEDLLOVERRIDES"

cp "$LOADLIB" "$temp_unix/qxloadlib.exe"
loaded=$(cd "$temp_unix" && timeout 30 "$WINE" qxloadlib.exe winmm.dll 2>/dev/null | tr -d '\r')
rm -f "$temp_unix/qxloadlib.exe"
grep -qi 'qxloadlib.exe' "$DRIVE_C/planted.txt" 2>/dev/null ||
  fail "control: a program in the temporary folder did not load the planted DLLs (got: $loaded)"
log "ok: the planted DLLs load into a program without protection in the temporary folder"
rm -f "$DRIVE_C/planted.txt"

write_log "$app/!sfxunst.ini" \
  '[Installation]' 'Date=2026-12-14' 'Name=QxPlanted' '' \
  '[Files]' 'C:\qxplanted\readme.txt=<new>' 'C:\qxplanted\uninstall.exe=<new>' 'C:\qxplanted=<new>' ''
run_uninstaller 90 "$app/uninstall.exe" /AUTO
# Any line at all: the copy used to be named unqNNNN.exe.
[ -s "$DRIVE_C/planted.txt" ] && fail "the uninstaller or its copy loaded a planted DLL: $(cat "$DRIVE_C/planted.txt")"
expect_eq "$EXIT_CODE" 0 "exit code"
[ -e "$app/readme.txt" ] && fail "the installation was not removed"
log "ok: neither the uninstaller nor its copy loaded a planted DLL"

# The copy ran from a private folder (left for the next restart, as the copy
# cannot delete itself), not from the temporary folder itself.
ls "$temp_unix" | grep -qi '^unq.*\.exe$' && fail "a copy of the uninstaller lies in the temporary folder"
copies=$(find "$temp_unix" -maxdepth 2 -ipath '*/qxun*/uninstall.exe' | wc -l)
[ "$copies" -ge 1 ] || fail "no copy of the uninstaller in a private folder: $(ls "$temp_unix" | tr '\n' ' ')"
log "ok: the copy ran from a private folder"
