#!/usr/bin/env bash
# Checks the stub's resources under Wine with a Chinese (code page 936) locale:
#  - every string-table text, read with LoadStringA, is the GBK form of its
#    line in strings.rc;
#  - every dialog template loads with its controls, pictures, icons and the
#    animation in place (qxrescheck check);
#  - with --screenshots DIR, each dialog is shown once and photographed.
# usage: tests/resources/run.sh [--screenshots DIR]   (after ./run build)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
CHECK=$ROOT/build/x86_64/qxrescheck.exe
WINE=${WINE:-/usr/lib/wine/wine64}
SHOTS=""
[ "${1:-}" = "--screenshots" ] && SHOTS=${2:?folder for the screenshots}

[ -x "$CHECK" ] || { echo "missing $CHECK: run ./run build first" >&2; exit 2; }

# Without a display, start a private one and come back here inside it.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

export LANG=zh_CN.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
export WINEPREFIX=${QX_WINEPREFIX:-$(mktemp -d /tmp/qxres-prefix.XXXXXX)}
"$WINE" wineboot -i >/dev/null 2>&1 || true
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1

passed=0 failed=0
result() {  # name, status
  if [ "$2" = 0 ]; then passed=$((passed + 1)); echo "ok   $1"
  else failed=$((failed + 1)); echo "FAIL $1"; fi
}

# 1. The texts, byte for byte.
expected=$(mktemp) actual=$(mktemp)
python3 - "$ROOT/src/dialogs/resources/strings.rc" >"$expected" <<'PY'
import re, sys
for line in open(sys.argv[1], encoding="utf-8"):
    m = re.match(r'\s*(\d+), "(.*)"\s*$', line)
    if m:
        text = m.group(2).replace('""', '"').replace("\\n", "\n")
        print(m.group(1), text.encode("gbk").hex())
PY
"$WINE" "$CHECK" strings | tr -d '\r' >"$actual"
if diff -u "$expected" "$actual"; then status=0; else status=1; fi
[ "$(wc -l <"$expected")" -ge 69 ] || status=1
result "string table: LoadStringA gives the GBK texts ($(wc -l <"$actual") texts)" $status
rm -f "$expected" "$actual"

# 2. Templates, controls and pictures.
if "$WINE" "$CHECK" check | tr -d '\r'; then status=0; else status=1; fi
result "dialog templates, controls, pictures, icons, animation" $status

# 3. Screenshots for a person to look at.
if [ -n "$SHOTS" ]; then
  mkdir -p "$SHOTS"
  for dialog in BACKDLG MAINDIALOG 133 INFO PROGRESSEX PROGRESSINFO FILEEXIST USEPWD PWD ASKVOL 134; do
    "$WINE" "$CHECK" show "$dialog" 4000 &
    pid=$!
    sleep 2.5
    import -window root "$SHOTS/$dialog.png"
    wait $pid || true
  done
  echo "screenshots in $SHOTS"
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
