#!/usr/bin/env bash
# The demonstration package under Wine: installed once in AUTO mode (what
# landed where), then once more as a user would, clicked through with the test
# helper, with screenshots of the background, wizard, progress and finish.
#
#   scripts/demo-wine.sh [package.exe]    (default build/demo/hello-setup.exe)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PACKAGE=$(realpath -m "${1:-$ROOT/build/demo/hello-setup.exe}")
WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=$(dirname "$WINE")/wineserver
PROBE=$ROOT/build/x86_64/qxprobe.exe
DEMO=$ROOT/build/demo/wine
SHOTS=$DEMO/screenshots
[ -f "$PACKAGE" ] || { echo "demo-wine: no package $PACKAGE (./run demo builds it)"; exit 1; }
[ -f "$PROBE" ] || { echo "demo-wine: no $PROBE (./run build makes it)"; exit 1; }
rm -rf "$DEMO"
mkdir -p "$SHOTS"

xvfb_pid=""
for n in $(seq 150 189); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -nolisten tcp -screen 0 1024x768x24 >"$DEMO/xvfb.log" 2>&1 &
  xvfb_pid=$!
  sleep 1
  kill -0 "$xvfb_pid" 2>/dev/null && { export DISPLAY=":$n"; break; }
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "demo-wine: could not start Xvfb"; exit 1; }
export WINEPREFIX=$DEMO/prefix WINEDEBUG=-all LANG=zh_CN.UTF-8 WINEDLLOVERRIDES="winemenubuilder.exe=d"
unset LC_ALL LC_CTYPE
cleanup() {
  timeout 20 "$WINESERVER" -k >/dev/null 2>&1
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

echo "== a fresh Wine prefix (takes a while)"
timeout 180 "$WINE" wineboot -i >"$DEMO/wineboot.log" 2>&1
timeout 60 "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
timeout 30 "$WINESERVER" -w

probe() { timeout 60 "$WINE" "$PROBE" "$@" 2>/dev/null | iconv -f GBK -t UTF-8; }
shot() { timeout 20 import -display "$DISPLAY" -window root "$SHOTS/$1.png" 2>/dev/null && echo "   screenshot $SHOTS/$1.png"; }
exe=$(basename "$PACKAGE")

# What the installation left besides the files: the start-menu group and its
# shortcuts (read back through the shell), the registry values, the entry in
# the installed-programs list and the uninstall log.
reg_listing() { timeout 60 "$WINE" reg query "$1" 2>/dev/null | tr -d '\r' | iconv -f GBK -t UTF-8 | grep -v '^ *$' | sed 's/^/   /'; }
show_post_install_steps() {
  local programs lnk win
  programs=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/'Start Menu'/Programs | head -1)
  echo "the start-menu group:"
  for lnk in "$programs"/*/*.lnk; do
    [ -f "$lnk" ] || continue
    win="C:\\${lnk#"$WINEPREFIX/drive_c/"}"
    echo "   ${lnk#"$programs/"}"
    probe lnk "${win//\//\\}" | sed 's/^/      /'
  done
  echo "the registry values:"
  reg_listing 'HKLM\Software\Hello Demo'
  reg_listing 'HKCU\Software\Hello Demo'
  echo "the entry in the installed-programs list:"
  reg_listing 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\HelloDemo'
  echo "the uninstall log:"
  find "$WINEPREFIX/drive_c" -name '!sfxunst.ini' -cnewer "$DEMO/auto-start" -exec sh -c \
    'iconv -f GBK -t UTF-8 "$1" | tr -d "\r" | sed "s/^/   /"' _ {} \;
}

echo
echo "== $exe /AUTO"
touch "$DEMO/auto-start"; sleep 1
timeout 120 "$WINE" "$PACKAGE" /AUTO >>"$DEMO/wine.log" 2>&1
echo "exit code $?"
echo "what landed where (files the installer wrote on drive C, with the archive's dates):"
(cd "$WINEPREFIX/drive_c" && find . -type f -cnewer "$DEMO/auto-start" ! -path './windows/*' ! -name '*.lnk' \
  -printf '   C:/%P  %s bytes, dated %TY-%Tm-%Td %TH:%TM\n' | sort)
show_post_install_steps

echo
echo "== $exe, clicked through"
"$WINE" "$PACKAGE" >>"$DEMO/wine.log" 2>&1 &
pid=$!
if probe wait --exe "$exe" --caption "信息" --timeout 60 >/dev/null; then
  sleep 1
  shot 1-background-and-information
  probe click --exe "$exe" --caption "信息" --id 1 >/dev/null
fi
if probe wait --exe "$exe" --caption "选择目的位置" --timeout 30 >/dev/null; then
  sleep 1
  shot 2-wizard
  (probe wait --exe "$exe" --caption "安装..." --timeout 30 >/dev/null && shot 3-progress) &
  watcher=$!
  sleep 3
  probe click --exe "$exe" --caption "选择目的位置" --id 1 >/dev/null
  wait "$watcher"
fi
# The files are there from the unattended run: the installer asks whether to
# replace them, and the demo answers "Yes to all".
for i in $(seq 120); do
  if probe list --exe "$exe" --caption "确认文件替换" | grep -q '^window'; then
    probe click --exe "$exe" --caption "确认文件替换" --id 3 >/dev/null || true
  fi
  box=$(probe list --exe "$exe" --caption "安装" | awk -F'\t' '$1 == "window" { w = $2 } $1 == "control" && $3 == 65535 { print w; exit }')
  [ -n "$box" ] && break
  sleep 0.5
done
if [ -n "${box:-}" ]; then
  shot 4-finish
  probe click --hwnd "$box" --id 1 >/dev/null
fi
timeout 60 tail --pid="$pid" -f /dev/null || kill "$pid" 2>/dev/null || true
wait "$pid"
echo "exit code $?"
echo "screenshots are in $SHOTS"
