#!/usr/bin/env bash
# ./run bench: packed sizes and speeds against gzip, xz and zstd on the shared
# corpus, then whole installers of it against the NSIS compiler's. The corpus
# is assembled once into build/corpus and kept.
# Pass --quick to skip xz (the slowest) and shorten the timing runs; --decode
# to measure only the decoding speeds; --cache DIR to keep the slow level-9
# packings in DIR between runs (e.g. --cache build/bench-cache). The
# installers are compared unless --quick or --decode is given;
# --installers compares only them. --app packs a real application instead
# (Wine's x86_64 PE files, 667 MB; half an hour) against NSIS, and only that;
# --app-subset does the same with a tenth of its files.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
CORPUS=build/corpus
STUB=build/i686/setup.exe

entries=1 installers=1 app="" args=()
for a in "$@"; do
  case "$a" in
    --app) app=full ;;
    --app-subset) app=--subset ;;
    --installers) entries=0 ;;
    --quick|--decode) installers=0; args+=("$a") ;;
    *) args+=("$a") ;;
  esac
done

if [ -n "$app" ]; then
  echo "== a real application: ours (solid, levels 6 and 9) against NSIS /SOLID lzma"
  cmake --build build/native -j "$(nproc 2>/dev/null || echo 2)" --target quorvix >/dev/null
  [ -f "$STUB" ] || cmake --build build/i686 -j "$(nproc 2>/dev/null || echo 2)" --target setup >/dev/null
  results=build/bench-app.md
  [ "$app" = --subset ] && results=build/bench-app-subset.md
  bench/app_sizes.sh build/native/quorvix "$STUB" build/bench-app ${app/full/} | tee "$results"
  exit 0
fi

if [ ! -f "$CORPUS/MANIFEST.txt" ]; then
  echo "== assembling the benchmark corpus (once) into $CORPUS"
  rm -rf "$CORPUS"
  ../shared/bench/make-corpus.sh "$CORPUS"
fi

if [ "$entries" = 1 ]; then
  echo "== building the benchmark"
  cmake --build build/native -j "$(nproc 2>/dev/null || echo 2)" --target qxbench >/dev/null
  echo "== measuring (each file packed as one entry; this takes a few minutes)"
  build/native/qxbench "$CORPUS" "${args[@]}" | tee build/bench-results.md
fi

if [ "$installers" = 1 ]; then
  echo "== whole installers: ours (solid, level 9) against NSIS (a few minutes more)"
  cmake --build build/native -j "$(nproc 2>/dev/null || echo 2)" --target quorvix >/dev/null
  [ -f "$STUB" ] || cmake --build build/i686 -j "$(nproc 2>/dev/null || echo 2)" --target setup >/dev/null
  bench/installer_sizes.sh "$CORPUS" build/native/quorvix "$STUB" build/bench-installers \
    | tee build/bench-installers.md
fi
