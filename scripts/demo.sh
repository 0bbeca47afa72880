#!/usr/bin/env bash
# Builds the example project into a package with the x86_64 test stub and
# shows what the stub's own readers find in it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
QUORVIX=build/native/quorvix
OUT=build/demo/hello-setup.exe
mkdir -p build/demo

echo "== quorvix build examples/hello/project.toml"
"$QUORVIX" build examples/hello/project.toml --stub build/x86_64/setup.exe -o "$OUT"
echo
echo "== quorvix info $OUT"
"$QUORVIX" info "$OUT"
echo
echo "== quorvix list $OUT"
"$QUORVIX" list "$OUT"
echo
echo "== quorvix test $OUT"
"$QUORVIX" test "$OUT"

echo
echo "== the package under Wine (scripts/demo-wine.sh)"
"$ROOT/scripts/demo-wine.sh" "$OUT"
