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
# One fuzzing process per processor, at most 4 (FUZZ_WORKERS to choose), all
# on the same corpus: each writes what it finds there and reads the others'
# finds back (libFuzzer rereads its corpus every second).
workers=${FUZZ_WORKERS:-$(nproc)}
[ "$workers" -ge 1 ] 2>/dev/null || workers=1
[ -n "${FUZZ_WORKERS:-}" ] || [ "$workers" -le 4 ] || workers=4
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
  rm -f "$dir/$name".*.log
  pids=()
  for ((w = 0; w < workers; w++)); do
    "$dir/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${limits[@]}" \
      -print_final_stats=1 -artifact_prefix="$dir/crashes/$name-" "$corpus" "${seeds[@]}" \
      >"$dir/$name.$w.log" 2>&1 &
    pids+=($!)
  done
  bad=""
  for ((w = 0; w < workers; w++)); do
    wait "${pids[$w]}" || bad="${bad:-$dir/$name.$w.log}"
  done
  runs=$(cat "$dir/$name".[0-9]*.log | grep -o 'stat::number_of_executed_units: [0-9]*' | awk '{s += $2} END {print s + 0}')
  if [ -z "$bad" ]; then
    passed=$((passed + 1))
    echo "fuzz $name: ok ($runs runs, $((runs / seconds)) a second in $workers processes)"
  else
    failed=$((failed + 1)); echo "fuzz $name: FAILED (see $bad)"; tail -30 "$bad"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
