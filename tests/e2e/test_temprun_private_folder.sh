# The temporary-run mode against a user who prepares the temporary folder:
# every name the system's temporary-name function can give ("SFX1.tmp" to
# "SFXffff.tmp") taken beforehand, and a folder of the user's in the current
# folder. The installation still unpacks into a folder of its own making (a
# random name), runs its command there and never in the current folder or a
# folder the user made; a junction the command leaves inside pointing outside
# is removed with the folder, and what it points to stays.
source "$(dirname "$0")/install_lib.sh"

temp_win=$(timeout 30 "$WINE" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
temp_unix=$(timeout 30 "$WINE" winepath -u "$temp_win" 2>/dev/null | tr -d '\r')
[ -d "$temp_unix" ] || fail "no temporary folder ($temp_win)"
log "temporary folder: $temp_win"
# The prefix serves the tests after this one: the names go again, whatever happens.
cleanup() { find "$temp_unix" -maxdepth 1 -name 'SFX*.tmp' -delete 2>/dev/null; }
trap cleanup EXIT
(cd "$temp_unix" && printf 'SFX%x.tmp\n' $(seq 0 65535) | xargs touch) || fail "cannot take the names"
mkdir -p "$temp_unix/SFXuser.tmp"

outside=$DRIVE_C/qxoutside
mkdir -p "$outside"
echo "not the installer's" >"$outside/keep.txt"

payload=$E2E_OUT/temprunsafe-payload
mkdir -p "$payload"
cp "$MARKER" "$payload/qxmarker.exe"
printf '%s\r\n' 'mklink /J inside C:\qxoutside' 'if exist inside\keep.txt qxmarker.exe C:\temprunsafe-junction.txt made' \
  'qxmarker.exe C:\temprunsafe-marker.txt ran' >"$payload/link.bat"
printf 'files = "temprunsafe-payload"\n[settings]\nProductName = "Temporary run safety"\nTempRunCommand = "link.bat"\n' \
  >"$E2E_OUT/temprunsafe.toml"
"$QUORVIX" build "$E2E_OUT/temprunsafe.toml" -o "$E2E_OUT/temprunsafe.exe" --stub "$STUB" \
  >>"$E2E_OUT/builder.log" 2>&1 || fail "quorvix build failed: $(tail -3 "$E2E_OUT/builder.log")"

mkdir -p "$E2E_OUT/downloads"
mv "$E2E_OUT/temprunsafe.exe" "$E2E_OUT/downloads/"
cd "$E2E_OUT/downloads" || fail "no downloads folder"
run_to_end "$E2E_OUT/downloads/temprunsafe.exe" 120 /AUTO
cd "$E2E_OUT" || fail "no output folder"
expect_eq "$EXIT_CODE" 0 "exit code"

[ -f "$DRIVE_C/temprunsafe-marker.txt" ] || fail "the temporary-run command did not run"
expect_eq "$(wc -l <"$DRIVE_C/temprunsafe-marker.txt")" 1 "runs of the command"
folder=$(tr -d '\r' <"$DRIVE_C/temprunsafe-marker.txt" | sed 's/ ran$//')
log "the command ran in $folder"
[[ "$folder" =~ ^"$temp_win"\\?\\SFX[0-9a-f]{16}$ ]] ||
  fail "the command ran in $folder, not in a new private folder of the temporary folder"
expect_eq "$(ls "$E2E_OUT/downloads" | tr '\n' ' ')" "temprunsafe.exe " "nothing unpacked into the current folder"
[ -e "$temp_unix/${folder##*\\}" ] && fail "the private folder $folder is still there"
[ -z "$(ls -A "$temp_unix/SFXuser.tmp")" ] || fail "something was put into the user's folder"
log "ok: the command ran from a new private folder, which is gone"

if [ -f "$DRIVE_C/temprunsafe-junction.txt" ]; then
  [ -f "$outside/keep.txt" ] || fail "removing the private folder went through the junction and deleted keep.txt"
  log "ok: the file the junction pointed to stays"
else
  log "note: mklink /J made no junction here; the removal through a link is not shown"
fi
