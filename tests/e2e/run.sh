#!/usr/bin/env bash
# End-to-end tests: the x86_64 stub under Wine, in one fresh prefix per run, on
# a private X display. Runs every tests/e2e/test_*.sh (or those named on the
# command line), each with a time limit; logs and screenshots go to
# build/e2e/out/<test>/. The last line is "e2e: N passed, M failed".
#
#   tests/e2e/run.sh [test_name...]
#   E2E_DISPLAY=:5       use this X display instead of starting Xvfb
#   E2E_TIMEOUT=180      seconds per test
#   E2E_KEEP_PREFIX=1    keep the Wine prefix after the run
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
HERE=$ROOT/tests/e2e
E2E_DIR=$ROOT/build/e2e
OUT_DIR=$E2E_DIR/out
TIMEOUT=${E2E_TIMEOUT:-180}
WINE=${WINE:-/usr/lib/wine/wine64}
[ -x "$WINE" ] || WINE=$(command -v wine64 || echo "$WINE")
WINESERVER=${WINESERVER:-$(dirname "$WINE")/wineserver}
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || echo wineserver)

passed=0 failed=0
xvfb_pid=""

stop_all() {  # stops what this run started; safe to call more than once
  if [ -n "${WINEPREFIX:-}" ]; then
    timeout 20 "$WINESERVER" -k >/dev/null 2>&1
    timeout 20 "$WINESERVER" -w >/dev/null 2>&1
    [ "${E2E_KEEP_PREFIX:-0}" = 1 ] || rm -rf "$WINEPREFIX"
    WINEPREFIX=""
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  fi
}

finish() {  # prints the closing line
  stop_all
  echo "e2e: $passed passed, $failed failed"
}

give_up() {  # the run cannot go on: counts as one failure
  echo "e2e: $*"
  failed=$((failed + 1))
  finish
  exit 1
}

start_xvfb() {  # on the first free display number from 90 on
  local n
  for n in $(seq 90 189); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -nolisten tcp -screen 0 1024x768x24 >"$E2E_DIR/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local i
    for i in $(seq 50); do
      if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break  # lost the race for this number
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  return 1
}

make_prefix() {
  mkdir -p "$E2E_DIR"
  # Prefixes of earlier runs that were interrupted: nobody uses them any more.
  local old
  for old in "$E2E_DIR"/prefix-*; do
    [ -d "$old" ] || continue
    local pid=${old##*-}
    kill -0 "$pid" 2>/dev/null || rm -rf "$old"
  done
  export WINEPREFIX=$E2E_DIR/prefix-$$
  rm -rf "$WINEPREFIX"
  export HOME=${HOME:-$E2E_DIR}  # a CI job may have none; Wine wants one
  # Wine takes its code page (936) from the locale; LC_ALL or LC_CTYPE would override LANG.
  unset LC_ALL LC_CTYPE
  export WINEDEBUG=-all LANG=zh_CN.UTF-8 WINEDLLOVERRIDES="winemenubuilder.exe=d"
  timeout 180 "$WINE" wineboot -i >"$E2E_DIR/wineboot.log" 2>&1 || return 1
  # Without a window manager Wine draws the frames itself: captions show in screenshots.
  timeout 60 "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  # What a relay trace (WINEDEBUG=+relay) records: only the dialog calls tests look
  # for, and the search for a template by name and language that comes before each.
  timeout 60 "$WINE" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude \
    /d 'kernel32.FindResourceExA;user32.CreateDialogIndirectParamW;user32.DialogBoxIndirectParamW;user32.CreateDialogIndirectParamA;user32.DialogBoxIndirectParamA;user32.MessageBoxW' \
    /f >/dev/null 2>&1
  timeout 30 "$WINESERVER" -w
}

run_one() {  # test script
  local script=$1 name
  name=$(basename "$script" .sh)
  local out=$OUT_DIR/$name
  rm -rf "$out"
  mkdir -p "$out"
  local start=$SECONDS
  E2E_OUT=$out E2E_NAME=$name QX_ROOT=$ROOT WINE=$WINE WINESERVER=$WINESERVER \
    timeout -k 10 "$TIMEOUT" bash "$script" >"$out/log" 2>&1
  local rc=$?
  # Whatever the test left running (its installer, a probe, a notepad) ends here.
  timeout 20 "$WINESERVER" -k >/dev/null 2>&1
  timeout 20 "$WINESERVER" -w >/dev/null 2>&1
  if [ $rc -eq 0 ]; then
    passed=$((passed + 1))
    echo "PASS $name ($((SECONDS - start)) s)"
  elif [ $rc -eq 77 ]; then  # the test cannot run yet; its last line says why
    echo "SKIP $name: $(tail -1 "$out/log")"
  else
    failed=$((failed + 1))
    [ $rc -eq 124 ] && echo "timed out after $TIMEOUT s" >>"$out/log"
    echo "FAIL $name ($((SECONDS - start)) s): see build/e2e/out/$name/log"
    tail -5 "$out/log" | sed 's/^/    /'
  fi
}

main() {
  mkdir -p "$OUT_DIR"
  # Whatever ends the run (a signal, a reader that stops reading our output),
  # Xvfb and the Wine processes must not outlive it.
  trap stop_all EXIT
  trap 'trap "" PIPE; give_up "interrupted"' INT TERM HUP PIPE
  local tool
  for tool in "$WINE" Xvfb import iconv; do
    command -v "$tool" >/dev/null 2>&1 || give_up "missing $tool (./run setup installs it)"
  done
  locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$' ||
    give_up "the zh_CN.UTF-8 locale is missing (./run setup generates it)"
  for tool in build/x86_64/setup.exe build/x86_64/qxprobe.exe build/native/quorvix; do
    [ -e "$ROOT/$tool" ] || give_up "missing $tool (./run build makes it)"
  done

  if [ -n "${E2E_DISPLAY:-}" ]; then
    export DISPLAY=$E2E_DISPLAY
  else
    start_xvfb || give_up "could not start Xvfb"
  fi
  echo "e2e: display $DISPLAY, prefix build/e2e/prefix-$$"
  make_prefix || give_up "wineboot failed (see build/e2e/wineboot.log)"

  local scripts=()
  if [ $# -gt 0 ]; then
    local t
    for t in "$@"; do scripts+=("$HERE/${t%.sh}.sh"); done
  else
    scripts=("$HERE"/test_*.sh)
  fi
  local s
  for s in "${scripts[@]}"; do
    [ -f "$s" ] || { echo "FAIL $(basename "$s"): no such test"; failed=$((failed + 1)); continue; }
    run_one "$s"
  done
  finish
  [ $failed -eq 0 ]
}

main "$@"
