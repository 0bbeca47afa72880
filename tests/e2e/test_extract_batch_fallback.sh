# The fallback when the system refuses a delayed move: a batch file in a
# private folder of its own that erases the target and moves the substitute
# in, run once at the next logon. Each use takes the next free RunOnce value
# name, the value and every path in the batch are quoted, and the file lands
# under the target's long name, not its short one.
source "$(dirname "$0")/lib.sh"

HELPER=$QX_ROOT/build/x86_64/qxextract.exe
[ -e "$HELPER" ] || fail "missing $HELPER"
RUNONCE='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'
# A fresh wineserver is a restart, which would run the batch files early.
"$WINESERVER" -p60

folder='C:\Batch Target Folder'
app="$WINEPREFIX/drive_c/Batch Target Folder"
mkdir -p "$app"
printf 'old' >"$app/shared component.dll"
printf 'first' >"$app/shared component.1"
printf 'second' >"$app/shared component.2"

short_target=$(timeout 60 "$WINE" "$HELPER" short "$folder\\shared component.dll" 2>/dev/null | tr -d '\r')
[ -n "$short_target" ] || fail "no short path for shared component.dll"
short_folder=${short_target%\\*}
log "short target: $short_target"

for name in "shared component.1" "shared component.2"; do
  timeout 60 "$WINE" "$HELPER" batch "$folder\\shared component.dll" "$name" >>"$E2E_OUT/qxextract.wine.log" 2>&1 ||
    fail "the helper could not schedule $name"
done

values=$(timeout 60 "$WINE" reg query "$RUNONCE" 2>/dev/null | tr -d '\r' | iconv -f GBK -t UTF-8)
log "RunOnce: $values"
names=$(awk '$1 ~ /^Quorvix-BatFile/ { print $1 }' <<<"$values" | sort | tr '\n' ' ')
expect_eq "$names" "Quorvix-BatFile Quorvix-BatFile1 " "two RunOnce values, the second numbered"

batch_of() {  # value name -> the batch file's Linux path
  local path
  path=$(awk -v n="$1" '$1 == n { sub(/^[^ ]+ +REG_SZ +/, ""); print; exit }' <<<"$(sed 's/^ *//' <<<"$values")")
  [[ "$path" == \"*\\qxbat*\\run.bat\" ]] || fail "$1 does not name, quoted, a batch file in a private folder: [$path]"
  timeout 60 "$WINE" winepath -u "${path//\"/}" 2>/dev/null | tr -d '\r'
}
expect_eq "$(cat "$(batch_of Quorvix-BatFile)")" \
  "$(printf 'erase "%s"\r\nmove "%s\\shared component.1" "%s\\shared component.dll"\r\n' "$short_target" "$short_folder" "$short_folder")" \
  "the first batch erases the target and moves the first substitute in"
expect_eq "$(cat "$(batch_of Quorvix-BatFile1)")" \
  "$(printf 'erase "%s"\r\nmove "%s\\shared component.2" "%s\\shared component.dll"\r\n' "$short_target" "$short_folder" "$short_folder")" \
  "the second batch moves shared component.2 in"

# The next start of Windows runs both batch files (in an order of its own):
# each substitute in turn lands under the target's own long name.
timeout 30 "$WINESERVER" -k >/dev/null 2>&1
timeout 30 "$WINESERVER" -w
timeout 120 "$WINE" "$HELPER" short 'C:\' >/dev/null 2>&1
deadline=$((SECONDS + 60))
until [ ! -e "$app/shared component.1" ] && [ ! -e "$app/shared component.2" ]; do
  [ $SECONDS -ge $deadline ] && fail "the batch files did not run: $(ls "$app" | tr '\n' ' ')"
  sleep 0.5
done
only_target_left() {
  expect_eq "$(ls "$app" | tr '\n' ' ')" "shared component.dll " "only the target's long name is left"
}
eventually 30 only_target_left
content=$(cat "$app/shared component.dll")
[ "$content" = first ] || [ "$content" = second ] || fail "the target holds [$content]"
log "ok: after the restart the target holds the $content substitute"
