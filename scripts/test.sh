#!/usr/bin/env bash
# Runs every test layer after ./run build: the unit tests under ASan and UBSan,
# short fuzz runs, then the end-to-end tests under Wine. Closes with one line.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
JOBS=$(nproc 2>/dev/null || echo 2)
total_pass=0 total_fail=0

count() {  # adds "N passed, M failed" from the last such line of a log
  local line
  line=$(grep -E '^[a-z0-9 -]*:? ?[0-9]+ passed, [0-9]+ failed' "$1" | tail -1)
  local p f
  p=$(grep -oE '[0-9]+ passed' <<<"$line" | grep -oE '[0-9]+' || echo 0)
  f=$(grep -oE '[0-9]+ failed' <<<"$line" | grep -oE '[0-9]+' || echo 1)
  total_pass=$((total_pass + p)); total_fail=$((total_fail + f))
}

mkdir -p build/logs

echo "== unit tests (ASan + UBSan)"
if [ ! -f build/asan/build.ninja ]; then
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_BENCH=OFF >/dev/null
fi
if cmake --build build/asan -j "$JOBS" --target unit_tests decode_tests >build/logs/asan-build.log 2>&1; then
  (cd build/asan && ASAN_OPTIONS=detect_leaks=1 ctest -j "$JOBS" --output-on-failure --timeout 600) \
    >build/logs/unit.log 2>&1
  grep -E 'tests passed|Failed|\*\*\*' build/logs/unit.log | tail -15
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' build/logs/unit.log | tail -1)
  if [ -n "$line" ]; then
    f=$(sed -E 's/.*passed, ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    t=$(sed -E 's/.*failed out of ([0-9]+).*/\1/' <<<"$line")
    echo "unit: $((t - f)) passed, $f failed"
    total_pass=$((total_pass + t - f)); total_fail=$((total_fail + f))
  else
    echo "unit: no test ran"; total_fail=$((total_fail + 1))
  fi
else
  tail -40 build/logs/asan-build.log; echo "unit: build failed"; total_fail=$((total_fail + 1))
fi

echo "== fuzz (short runs)"
scripts/fuzz.sh "${FUZZ_SECONDS_SHORT:-15}" | tee build/logs/fuzz.log
count build/logs/fuzz.log

echo "== release archives (reproducible packing)"
tests/release/pack_reproducible.sh | tee build/logs/release.log
count build/logs/release.log

echo "== end-to-end under Wine"
if [ -x tests/e2e/run.sh ]; then
  tests/e2e/run.sh | tee build/logs/e2e.log
  count build/logs/e2e.log
else
  echo "e2e: none yet"
fi

echo "$total_pass passed, $total_fail failed"
[ "$total_fail" -eq 0 ]
