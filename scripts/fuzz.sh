#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds.
# Prints "fuzz: N passed, M failed"; a crash leaves its input in build/fuzz/crashes.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
seconds=${1:-20}
dir=build/fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DQX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
fi
cmake --build "$dir" -j "$(nproc)" >/dev/null || { echo "fuzz: build failed"; echo "fuzz: 0 passed, 1 failed"; exit 1; }
mkdir -p "$dir/crashes"
passed=0 failed=0
for target in fuzz/*.cpp; do
  name=$(basename "$target" .cpp)
  [ -x "$dir/$name" ] || continue
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  limits=()
  # The decoder's output is at most 2 KB a run; a kilobyte of packed data
  # holds both code tables of a block and its symbols, and longer inputs
  # only read more tables.
  [ "$name" = decoder_fuzz ] && limits=(-max_len=1024)
  if "$dir/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${limits[@]}" \
       -print_final_stats=1 -artifact_prefix="$dir/crashes/$name-" "$corpus" "${seeds[@]}" >"$dir/$name.log" 2>&1; then
    passed=$((passed + 1)); echo "fuzz $name: ok ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$dir/$name.log" | awk '{print $2}') runs)"
  else
    failed=$((failed + 1)); echo "fuzz $name: FAILED (see $dir/$name.log)"; tail -30 "$dir/$name.log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
