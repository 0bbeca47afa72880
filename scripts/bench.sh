#!/usr/bin/env bash
# ./run bench: packed sizes and speeds against gzip, xz and zstd on the shared
# corpus. The corpus is assembled once into build/corpus and kept.
# Pass --quick to skip xz (the slowest) and shorten the timing runs; --decode
# to measure only the decoding speeds; --cache DIR to keep the slow level-9
# packings in DIR between runs (e.g. --cache build/bench-cache).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
CORPUS=build/corpus

if [ ! -f "$CORPUS/MANIFEST.txt" ]; then
  echo "== assembling the benchmark corpus (once) into $CORPUS"
  rm -rf "$CORPUS"
  ../shared/bench/make-corpus.sh "$CORPUS"
fi

echo "== building the benchmark"
cmake --build build/native -j "$(nproc 2>/dev/null || echo 2)" --target qxbench >/dev/null
echo "== measuring (each file packed as one entry; this takes a few minutes)"
build/native/qxbench "$CORPUS" "$@" | tee build/bench-results.md
