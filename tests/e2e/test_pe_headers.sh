# The release stub's PE headers are moved up against its MZ header after
# linking (scripts/pe-headers.py), and this machine cannot run the i686 stub.
# qxsmallpe.exe has the stub's sections and few enough of them that its x86_64
# headers are moved the same way: it must still load at a random base, import,
# read its data and exit with 42, and the DOS program left in the MZ header
# must be the one that prints "Win32 only.".
source "$(dirname "$0")/lib.sh"

SMALL=$QX_ROOT/build/x86_64/qxsmallpe.exe
[ -e "$SMALL" ] || fail "missing $SMALL (./run build makes it)"

lfanew=$(od -An -tu4 -j60 -N4 "$SMALL" | tr -d ' ')
expect_eq "$lfanew" 64 "PE header right after the MZ header"
headers=$(od -An -tu4 -j$((lfanew + 24 + 60)) -N4 "$SMALL" | tr -d ' ')
expect_eq "$headers" 512 "headers in one 512-byte block"
dd if="$SMALL" bs=1 skip=46 count=11 2>/dev/null | grep -q 'Win32 only.' || fail "no DOS message in the MZ header"

timeout 60 "$WINE" "$SMALL" >small.out 2>>small.wine.log
code=$?
expect_eq "$(tr -d '\r' <small.out)" "headers moved" "output"
expect_eq "$code" 42 "exit code"
