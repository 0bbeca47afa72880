# Shared by the end-to-end tests; run.sh sets E2E_OUT, E2E_NAME, QX_ROOT, WINE,
# WINESERVER, DISPLAY and WINEPREFIX. Every wait here is bounded.
set -uo pipefail

STUB=$QX_ROOT/build/x86_64/setup.exe
PROBE=$QX_ROOT/build/x86_64/qxprobe.exe
QUORVIX=${QUORVIX:-$QX_ROOT/build/native/quorvix}
cd "$E2E_OUT" || exit 1

log() { echo "[$(date +%T)] $*"; }

screenshot() {  # name
  timeout 20 import -display "$DISPLAY" -window root "$E2E_OUT/$1.png" 2>/dev/null ||
    log "no screenshot $1"
}

fail() {
  log "FAIL: $*"
  screenshot failure
  exit 1
}

expect_eq() {  # actual expected what
  if [ "$1" != "$2" ]; then
    fail "$3: expected [$2], got [$1]"
  fi
  log "ok: $3"
}

# Writes NAME.toml (the given text, with a payload folder holding one small file)
# and builds NAME.exe from it on the test stub.
make_package() {  # name toml-text
  mkdir -p "$E2E_OUT/$1-payload"
  echo "installed by $1" >"$E2E_OUT/$1-payload/readme.txt"
  printf 'files = "%s"\n%s\n' "$1-payload" "$2" >"$E2E_OUT/$1.toml"
  "$QUORVIX" build "$E2E_OUT/$1.toml" -o "$E2E_OUT/$1.exe" --stub "$STUB" \
    >>"$E2E_OUT/builder.log" 2>&1 || fail "quorvix build $1 failed: $(tail -3 "$E2E_OUT/builder.log")"
}

# Starts a Windows program in the background; its Linux pid is in STARTED_PID and
# Wine's own messages go to NAME.wine.log. Extra environment: set it before the call.
start_program() {  # exe [arguments...]
  local exe=$1
  shift
  "$WINE" "$exe" "$@" >>"$E2E_OUT/$(basename "$exe" .exe).wine.log" 2>&1 &
  STARTED_PID=$!
  log "started $(basename "$exe") $* (pid $STARTED_PID)"
}

# Waits for a started program to end; its exit code is in EXIT_CODE. Returns 1
# when it is still running after the given seconds.
wait_exit() {  # pid seconds
  local pid=$1 deadline=$((SECONDS + $2))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
  wait "$pid"
  EXIT_CODE=$?
  return 0
}

# The test helper (see tests/helper/qxprobe); its output converted to UTF-8.
probe() {
  local raw rc
  raw=$(mktemp)
  timeout 60 "$WINE" "$PROBE" "$@" >"$raw" 2>>"$E2E_OUT/probe.log"
  rc=$?
  iconv -f GBK -t UTF-8 <"$raw"
  rm -f "$raw"
  return $rc
}

# Field N (1-based) of the first probe line of the given kind ("window", or
# "control" with that id).
window_field() {  # probe-output n
  awk -F'\t' -v n="$2" '$1 == "window" { print $n; exit }' <<<"$1"
}
control_text() {  # probe-output id
  awk -F'\t' -v id="$2" '$1 == "control" && $3 == id { print $6; exit }' <<<"$1"
}

# Turns the probe's escapes (\r \n \t \\ \xNN) back into the bytes they stand for.
unescape() { printf '%b' "$1"; }

# `wine reg add` with its arguments. A new wineserver that starts while the last
# test's one is still going away can make the first call fail: it is tried
# three times, and what reg printed goes to the test's log.
reg_add() {
  local try
  for try in 1 2 3; do
    timeout 60 "$WINE" reg add "$@" /f >"$E2E_OUT/reg.log" 2>&1 && return 0
    log "reg add $1 failed (try $try): $(tr -d '\r' <"$E2E_OUT/reg.log" | tail -2)"
    sleep 2
  done
  return 1
}
