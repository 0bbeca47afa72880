# Shared steps of the background and agreement tests: make a package from a
# few [settings] lines, start it under Wine, read windows and screen pixels.
# Sourced by test_background_*.sh and test_agreement_*.sh (run by run.sh).
set -euo pipefail
: "${E2E_OUT:?run through tests/e2e/run.sh}" "${QX_ROOT:?}" "${WINE:?}"
QUORVIX=$QX_ROOT/build/native/quorvix
STUB=$QX_ROOT/build/x86_64/setup.exe
PROBE_EXE=$QX_ROOT/build/x86_64/qxprobe.exe
installer_pid=""

fail() { echo "FAIL: $*"; exit 1; }

# make_package NAME: the [settings] lines come on stdin; the package is $E2E_OUT/NAME.exe.
make_package() {
  local name=$1 dir=$E2E_OUT/$1
  mkdir -p "$dir/files"
  echo "readme" >"$dir/files/readme.txt"
  {
    echo 'files = "files"'
    echo '[settings]'
    echo 'ProductName = "Background Test"'
    cat
  } >"$dir/project.toml"
  (cd "$dir" && "$QUORVIX" build project.toml -o "$E2E_OUT/$name.exe" --stub "$STUB") \
    >"$dir/build.log" 2>&1 || { cat "$dir/build.log"; fail "could not build $name"; }
}

start_installer() {  # NAME
  (cd "$E2E_OUT" && exec "$WINE" "$1.exe") >"$E2E_OUT/$1.run.log" 2>&1 &
  installer_pid=$!
}

# Waits for the installer to end; its exit code must be 0.
installer_ends() {
  local i
  for i in $(seq 150); do
    kill -0 "$installer_pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$installer_pid" 2>/dev/null && fail "the installer is still running"
  local rc=0
  wait "$installer_pid" || rc=$?
  [ "$rc" -eq 0 ] || fail "the installer ended with $rc"
}

probe() { "$WINE" "$PROBE_EXE" "$@" 2>/dev/null | iconv -f GBK -t UTF-8; }

# The text of control ID in a "qxprobe wait/list" listing on stdin.
control_text() { awk -F'\t' -v id="$1" '$1 == "control" && $3 == id { print $6; exit }'; }

expect_control() {  # LISTING ID TEXT
  local got
  got=$(control_text "$2" <<<"$1")
  [ "$got" = "$3" ] || fail "control $2 shows \"$got\", expected \"$3\""
}

screenshot() { import -window root "$E2E_OUT/$1.png"; }

# pixel SHOT X Y prints "R,G,B".
pixel() {
  local f="p{$2,$3}"
  convert "$E2E_OUT/$1.png" -format \
    "%[fx:int(255*$f.r+0.5)],%[fx:int(255*$f.g+0.5)],%[fx:int(255*$f.b+0.5)]" info:
}

expect_pixel() {  # SHOT X Y R,G,B
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "pixel $2,$3 of $1 is $got, expected $4"
}

# Sends a key to the top-level window with this caption (the test helper drives
# buttons; keys need the X window).
press_key() {  # CAPTION KEY
  local id
  id=$(xdotool search --name "^$1\$" | head -1)
  [ -n "$id" ] || fail "no X window named $1"
  xdotool key --window "$id" "$2"
}
