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
  [ -n "${QUIET_CHECK:-}" ] && exit 1  # inside eventually's trial run: only the outcome counts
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

# The exit code a Windows program's code becomes under Wine, which passes on
# only its low 8 bits (3010 arrives as 194).
wine_exit_code() {  # windows-exit-code
  echo $(($1 % 256))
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

# Runs the command (a short wait, such as a probe with a small --timeout) again
# and again while the installer (installer_pid) runs, until it succeeds; its
# output passes through. Returns 1 once the installer has ended or the seconds
# are up: a window that may not come at all is waited for without sitting out
# the whole time when the program ends first.
while_running() {  # seconds command...
  local deadline=$((SECONDS + $1))
  shift
  while kill -0 "$installer_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    "$@" && return 0
  done
  return 1
}

# The test helper (see tests/helper/qxprobe); its output converted to UTF-8
# (with QXPROBE_UTF8 set, the helper reads and writes UTF-8 itself: a test that
# runs programs in a locale whose code page cannot hold their texts).
# It is stopped a minute after its own --timeout (a window that never answers).
# A probe that ends neither with its result (0, 1) nor stopped by that limit
# never ran its command: once on a loaded machine one ended at once, without a
# word, in the middle of a 120-second wait. It is started once more.
probe() {
  local raw rc limit=10 i try
  for ((i = 1; i < $#; i++)); do
    [ "${!i}" = --timeout ] && { i=$((i + 1)); limit=${!i%.*}; }
  done
  raw=$(mktemp)
  for try in 1 2; do
    timeout $((limit + 60)) "$WINE" "$PROBE" "$@" >"$raw" 2>>"$E2E_OUT/probe.log"
    rc=$?
    [ $rc -le 2 ] || [ $rc = 124 ] || [ -s "$raw" ] && break
    log "probe $1 ended with $rc and no output (try $try)" >&2
  done
  if [ -n "${QXPROBE_UTF8:-}" ]; then cat "$raw"; else iconv -f GBK -t UTF-8 <"$raw"; fi
  rm -f "$raw"
  return $rc
}

# Runs the check (a command made of expect_* and fail calls) until it holds,
# then shows its ok lines; when the seconds are up, once more for the record:
# a failure that names what was seen last. For states that come some time
# after the action that brings them.
eventually() {  # seconds command...
  local deadline=$((SECONDS + $1)) output
  shift
  until output=$(QUIET_CHECK=1 && "$@" 2>&1); do
    if [ $SECONDS -ge $deadline ]; then
      "$@"
      return
    fi
    sleep 0.5
  done
  [ -z "$output" ] || printf '%s\n' "$output"
}

# Waits until the window with this caption (of INSTALLER_EXE when set) exists
# and each control ID shows TEXT as the listing prints it (* and ? as in the
# probe's --shows); a failure names the text each control showed last. The
# listing is in LISTING.
expect_window() {  # caption seconds [id text what]...
  local caption=$1 seconds=$2 i rc
  shift 2
  local checks=("$@") shows=()
  for ((i = 0; i < ${#checks[@]}; i += 3)); do
    shows+=(--shows "${checks[i]}" "${checks[i + 1]}")
  done
  LISTING=$(probe wait ${INSTALLER_EXE:+--exe "$INSTALLER_EXE"} --caption "$caption" --timeout "$seconds" "${shows[@]}")
  rc=$?
  [ -n "$LISTING" ] || fail "no window $caption after $seconds s"
  local seen=""
  for ((i = 0; i < ${#checks[@]}; i += 3)); do
    [ $rc = 0 ] && log "ok: ${checks[i + 2]}"
    seen="$seen; ${checks[i + 2]}: expected [${checks[i + 1]}], last seen [$(control_text "$LISTING" "${checks[i]}")]"
  done
  [ $rc = 0 ] || fail "$caption did not show its texts in $seconds s$seen"
}

# Starts waiting, in the background, for a window state that the caller's next
# action brings and that may not last long (a progress dialog): returns once
# the watch has begun. watch_end then gives its outcome and the listing.
watch_window() {  # file probe-wait-arguments...
  WATCH_FILE=$1
  shift
  : >"$WATCH_FILE.raw"
  timeout 300 "$WINE" "$PROBE" wait --ready "$@" >"$WATCH_FILE.raw" 2>>"$E2E_OUT/probe.log" &
  WATCH_PID=$!
  local deadline=$((SECONDS + 60))
  until grep -aq '^ready' "$WATCH_FILE.raw"; do
    kill -0 "$WATCH_PID" 2>/dev/null || return 0  # already there, or already failed: watch_end tells
    [ $SECONDS -ge $deadline ] && fail "the watch for $* did not start"
    sleep 0.1
  done
}
watch_end() {  # the watcher's exit code; its listing (UTF-8) in WATCH_FILE
  wait "$WATCH_PID"
  local rc=$?
  grep -av '^ready' "$WATCH_FILE.raw" | iconv -f GBK -t UTF-8 >"$WATCH_FILE"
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

# From a relay trace (WINEDEBUG=+relay, limited by run.sh's RelayInclude): the
# stub looked up its template BACKDLG and made a modeless dialog without an
# owner (the first one it makes), which was created. (The 8-bit call where
# Wine plays Windows 95, 98 or ME.)
backdlg_shown() {  # trace
  local call ret
  grep -a -q -i 'Call kernel32.FindResourceExA(.*"BACKDLG"' "$1" || fail "the template BACKDLG was not looked up"
  call=$(grep -a -m1 -E 'Call user32.CreateDialogIndirectParam[AW]' "$1") || fail "CreateDialogIndirectParam was not called"
  log "$call"
  # The arguments: module, template, owner, procedure, parameter.
  [[ $call =~ CreateDialogIndirectParam[AW]\([0-9a-fA-F]+,[0-9a-fA-F]+,0+, ]] || fail "BACKDLG has an owner: $call"
  ret=$(grep -a -m1 -E 'Ret  user32.CreateDialogIndirectParam[AW]' "$1") || fail "CreateDialogIndirectParam did not return"
  log "$ret"
  grep -qE 'retval=0+ ' <<<"$ret" && fail "BACKDLG could not be created: $ret"
  return 0
}

# Turns the probe's escapes (\r \n \t \\ \xNN) back into the bytes they stand for.
unescape() { printf '%b' "$1"; }

# Keys go to the X window of the top-level window with this caption (the test
# helper presses buttons, but the keyboard needs the X window). Wine hands a key
# to the foreground window's focus: the window must be in front first.
press_key() {  # caption key
  local id
  probe wait ${INSTALLER_EXE:+--exe "$INSTALLER_EXE"} --caption "$1" --foreground --timeout 30 >/dev/null ||
    fail "$1 is not the foreground window"
  id=$(xdotool search --name "^$1\$" | head -1)
  [ -n "$id" ] || fail "no X window named $1"
  xdotool key --window "$id" "$2"
  log "pressed $2 in $1"
}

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
