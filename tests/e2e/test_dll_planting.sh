# DLL planting: a marker DLL planted beside the package under the names of
# DLLs the stub, the common controls and the shell load at run time, with
# native loading forced for those names, is never loaded by the stub. The
# control: a program without protection (qxloadlib) in the same folder does
# load it.
source "$(dirname "$0")/install_lib.sh"

PLANT=$QX_ROOT/build/x86_64/qxplant.dll
# DLLs the stub's process loads by name while it runs (the animation, the
# painting helpers, sounds, the window manager). Not here: version and uxtheme,
# which Wine's loader brings in with the system's own DLLs before the stub's
# first line runs (Windows takes those through its known DLLs).
NAMES="msvfw32 msimg32 winmm dwmapi"
[ -f "$PLANT" ] || fail "qxplant.dll is not built"

mkdir -p "$E2E_OUT/downloads"
make_install_package planted 'ProductName = "Planted test"
DefaultDir = "C:\\qxplanted"'
mv "$E2E_OUT/planted.exe" "$E2E_OUT/downloads/planted.exe"
cp "$QX_ROOT/build/x86_64/qxloadlib.exe" "$E2E_OUT/downloads/"
for name in $NAMES; do cp "$PLANT" "$E2E_OUT/downloads/$name.dll"; done
export WINEDLLOVERRIDES="$(tr ' ' ',' <<<"$NAMES")=n,b;${WINEDLLOVERRIDES:-winemenubuilder.exe=d}"
log "overrides: $WINEDLLOVERRIDES"

for name in $NAMES; do
  loaded=$(cd "$E2E_OUT/downloads" && timeout 30 "$WINE" qxloadlib.exe "$name.dll" 2>/dev/null | tr -d '\r')
  case "$loaded" in
    *downloads*) ;;
    *) fail "control: qxloadlib did not load the planted $name.dll (got: $loaded)" ;;
  esac
done
grep -q 'qxloadlib.exe' "$DRIVE_C/planted.txt" || fail "control: the marker DLL wrote nothing"
log "ok: the planted DLLs load into a program without protection"
rm -f "$DRIVE_C/planted.txt"

cd "$E2E_OUT/downloads" || fail "no downloads folder"
start_program "$E2E_OUT/downloads/planted.exe" /auto
finished=1
wait_exit "$STARTED_PID" 60 || finished=0
cd "$E2E_OUT" || fail "no output folder"
# A planted DLL without the real one's functions stops the program that loads it.
grep -qi 'planted.exe' "$DRIVE_C/planted.txt" 2>/dev/null && fail "the stub loaded a planted DLL: $(cat "$DRIVE_C/planted.txt")"
[ $finished = 1 ] || fail "planted.exe still running after 60 s"
expect_eq "$EXIT_CODE" 0 "exit code"
[ -f "$DRIVE_C/qxplanted/readme.txt" ] || fail "the package did not install"
log "ok: the stub loaded none of the planted DLLs"
