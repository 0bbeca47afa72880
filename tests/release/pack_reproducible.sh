#!/usr/bin/env bash
# The release archives depend only on the files packed: packing the same
# folders twice, with other dates and another creation order on disk,
# gives the same bytes; the sums check; the archives hold what was staged.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d /tmp/qx-release-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
passed=0 failed=0
check() {  # description, command...
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

stage() {  # folder, file date: the same contents, made in another order
  local base=$1/stage date=$2
  mkdir -p "$base/quorvix-1.0-linux-x86_64/bin" "$base/quorvix-1.0-linux-x86_64/share/quorvix" \
           "$base/quorvix-1.0-windows/docs"
  if [ "$date" = first ]; then
    printf 'b' >"$base/quorvix-1.0-linux-x86_64/share/quorvix/uninstall.exe"
    printf 'a' >"$base/quorvix-1.0-linux-x86_64/share/quorvix/setup.exe"
  else
    printf 'a' >"$base/quorvix-1.0-linux-x86_64/share/quorvix/setup.exe"
    printf 'b' >"$base/quorvix-1.0-linux-x86_64/share/quorvix/uninstall.exe"
  fi
  printf '#!/bin/sh\n' >"$base/quorvix-1.0-linux-x86_64/bin/quorvix"
  chmod 700 "$base/quorvix-1.0-linux-x86_64/bin/quorvix"
  printf 'MZ' >"$base/quorvix-1.0-windows/quorvix.exe"
  printf 'docs' >"$base/quorvix-1.0-windows/docs/packing.md"
  find "$base" -exec touch -d "@$([ "$date" = first ] && echo 1000000000 || echo 1700000000)" {} +
}

for run in first second; do
  mkdir -p "$WORK/$run"
  stage "$WORK/$run" "$run"
  SOURCE_DATE_EPOCH=1797278931 python3 "$ROOT/scripts/pack-release.py" "$WORK/$run/out" \
    "$WORK/$run/stage/quorvix-1.0-linux-x86_64" "$WORK/$run/stage/quorvix-1.0-windows" || failed=$((failed + 1))
done

for f in quorvix-1.0-linux-x86_64.tar.gz quorvix-1.0-windows.zip SHA256SUMS; do
  check "$f is the same in both runs" cmp -s "$WORK/first/out/$f" "$WORK/second/out/$f"
done
check "the sums check" bash -c "cd '$WORK/first/out' && sha256sum -c --quiet SHA256SUMS"
listing=$(tar -tvzf "$WORK/first/out/quorvix-1.0-linux-x86_64.tar.gz" --numeric-owner)
check "owner 0, sorted names, the program executable" grep -q '^-rwxr-xr-x 0/0 .* quorvix-1.0-linux-x86_64/bin/quorvix$' <<<"$listing"
check "names sorted" bash -c "tar -tzf '$WORK/first/out/quorvix-1.0-linux-x86_64.tar.gz' | sort -c"
check "the date is the commit's" grep -q ' 2026-12-14 ' <<<"$(TZ=UTC tar -tvzf "$WORK/first/out/quorvix-1.0-linux-x86_64.tar.gz" | head -1)"
check "the zip holds the Windows files" bash -c "python3 -m zipfile -l '$WORK/first/out/quorvix-1.0-windows.zip' | grep -q 'quorvix-1.0-windows/docs/packing.md'"
echo "release: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
