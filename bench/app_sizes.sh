#!/usr/bin/env bash
# A real application nobody here wrote, packed whole, side by side in one run:
# Wine's x86_64 PE files as the wine64 Debian package installs them, as one
# solid package of ours at the default level and at level 9 (method auto), and
# as the NSIS compiler's installer with `SetCompressor /SOLID lzma`. Sizes are
# whole installers, stubs counted; times are wall and user seconds of each
# build and its peak memory, all as ratios to makensis's in the same run.
#
# usage: bench/app_sizes.sh QUORVIX STUB WORKDIR [--subset]
#   --subset  every tenth file in name order (about 65 MB), for iterating
# WINE_PE_DIR overrides where the files are taken from.
set -euo pipefail
QUORVIX=$(realpath "$1")
STUB=$(realpath "$2")
WORK=$3
SUBSET=${4:-}
SOURCE=${WINE_PE_DIR:-/usr/lib/x86_64-linux-gnu/wine/x86_64-windows}
command -v makensis >/dev/null || { echo "makensis is missing: run ./run setup" >&2; exit 1; }
[ -d "$SOURCE" ] || { echo "$SOURCE is missing: install wine64 (./run setup)" >&2; exit 1; }

name=app-full
[ "$SUBSET" = --subset ] && name=app-subset
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)/$name
TIMES=$WORK/times.txt

# The payload is copied once and kept: the copies are what both sides read.
if [ ! -f "$WORK/payload.done" ]; then
  rm -rf "$WORK"
  mkdir -p "$WORK/payload"
  (cd "$SOURCE" && find . -type f | LC_ALL=C sort | { if [ -n "$SUBSET" ]; then awk 'NR % 10 == 1'; else cat; fi; } |
    while IFS= read -r f; do cp --parents "$f" "$WORK/payload/"; done)
  touch "$WORK/payload.done"
fi
: >"$TIMES"
files=$(find "$WORK/payload" -type f | wc -l)
original=$(find "$WORK/payload" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')

timed() {  # label, command...: "label wall user rss_kb" appended to $TIMES
  local label=$1; shift
  /usr/bin/time -a -o "$TIMES" -f "$label %e %U %M" "$@"
}

ours() {  # level -> package path
  cat >"$WORK/level$1.toml" <<EOF
files = "payload"
method = "auto"
level = $1
solid = true
stub = "$STUB"
EOF
  timed "ours-$1" "$QUORVIX" build "$WORK/level$1.toml" -o "$WORK/ours-$1.exe" -q
  "$QUORVIX" test "$WORK/ours-$1.exe" >/dev/null
}

nsis() {
  cat >"$WORK/lzma.nsi" <<EOF
Unicode true
SetCompressor /SOLID lzma
Name "Application"
OutFile "lzma.exe"
InstallDir "\$PROGRAMFILES\\Application"
RequestExecutionLevel admin
Page directory
Page instfiles
Section
  SetOutPath "\$INSTDIR"
  File /r "payload/*"
SectionEnd
EOF
  (cd "$WORK" && timed "nsis" makensis -V1 lzma.nsi >/dev/null)
}

echo "== $files files, $original bytes: makensis /SOLID lzma" >&2
nsis
echo "== ours, default level (6), solid" >&2
ours 6
echo "== ours, level 9, solid" >&2
ours 9

size() { stat -c %s "$WORK/$1.exe"; }
nsis_size=$(size lzma)
read -r _ nsis_wall nsis_user nsis_rss < <(grep '^nsis ' "$TIMES")
echo "Wine's x86_64 PE files ($files files, $original bytes, from $SOURCE), $(nproc) cores:"
echo
echo "| package | bytes | / NSIS | wall s | / makensis | user s | peak RSS MB |"
echo "|---|---:|---:|---:|---:|---:|---:|"
row() {  # label, package, times label
  local bytes wall user rss
  bytes=$(size "$2")
  read -r _ wall user rss < <(grep "^$3 " "$TIMES")
  awk -v n="$1" -v b="$bytes" -v nb="$nsis_size" -v w="$wall" -v nw="$nsis_wall" -v u="$user" -v r="$rss" \
    'BEGIN { printf "| %s | %d | %.3f | %.1f | %.2f | %.1f | %.0f |\n", n, b, b / nb, w, w / nw, u, r / 1024 }'
}
row "NSIS /SOLID lzma" lzma nsis
row "ours solid, level 6 (default)" ours-6 ours-6
row "ours solid, level 9" ours-9 ours-9
