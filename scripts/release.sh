#!/usr/bin/env bash
# Makes the release archives from a clean build, in OUTDIR (default dist/):
#   quorvix-VERSION-linux-x86_64.tar.gz  bin/quorvix, share/quorvix/ (setup.exe,
#                                        uninstall.exe), share/doc/quorvix/ (README,
#                                        docs, examples): unpack anywhere, or into /usr/local
#   quorvix-VERSION-windows.zip          quorvix.exe beside setup.exe and uninstall.exe,
#                                        README and docs
#   SHA256SUMS                           for sha256sum -c
# The builds live in build/release/ and start afresh each time. Dates inside
# the programs and archives are the last commit's (SOURCE_DATE_EPOCH), so the
# same commit gives the same archives.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
OUT=$(realpath -m "${1:-dist}")
JOBS=$(nproc 2>/dev/null || echo 2)
VERSION=$(sed -n 's/.*kVersion = "\(.*\)".*/\1/p' src/builder/version.cpp)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# Paths of this checkout stay out of the programs (assertions, debug names).
MAP="-ffile-prefix-map=$ROOT=."

WORK=build/release
rm -rf "$WORK"
mkdir -p "$WORK"

echo "== building the Windows programs (i686 MinGW)"
cmake -S . -B "$WORK/i686" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-mingw.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS="$MAP" -DCMAKE_CXX_FLAGS="$MAP" >/dev/null
cmake --build "$WORK/i686" -j "$JOBS" --target setup uninstall quorvix >"$WORK/i686.log" 2>&1 ||
  { tail -30 "$WORK/i686.log"; exit 1; }

echo "== building the Linux builder"
# fmt compiled in and the C++ runtime linked statically: the program needs
# only the C library of any current Linux.
cmake -S . -B "$WORK/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BENCH=OFF -DQX_PORTABLE_BUILDER=ON \
  -DQX_STUB_BUILD_DIR="$ROOT/$WORK/i686" -DCMAKE_C_FLAGS="$MAP" -DCMAKE_CXX_FLAGS="$MAP" >/dev/null
cmake --build "$WORK/native" -j "$JOBS" --target quorvix >"$WORK/native.log" 2>&1 ||
  { tail -30 "$WORK/native.log"; exit 1; }

echo "== staging"
LINUX="$WORK/stage/quorvix-$VERSION-linux-x86_64"
WINDOWS="$WORK/stage/quorvix-$VERSION-windows"
cmake --install "$WORK/native" --prefix "$LINUX" --strip >/dev/null
mkdir -p "$WINDOWS"
cp "$WORK/i686/quorvix.exe" "$WORK/i686/setup.exe" "$WORK/i686/uninstall.exe" README.md "$WINDOWS/"
cp -r docs "$WINDOWS/docs"
"$LINUX/bin/quorvix" --version

echo "== archives in $OUT"
python3 scripts/pack-release.py "$OUT" "$LINUX" "$WINDOWS"
(cd "$OUT" && cat SHA256SUMS && sha256sum -c --quiet SHA256SUMS)
