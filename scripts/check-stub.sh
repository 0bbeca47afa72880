#!/usr/bin/env bash
# Prints the stub's size and fails the build when the plain data-block signature
# occurs in the image in any letter case (the search would stop at it).
set -euo pipefail
stub=$1 arch=$2
size=$(stat -c %s "$stub")
echo "stub ($arch): $size bytes ($(( (size + 1023) / 1024 )) KB)"
if LC_ALL=C grep -a -i -q -F 'Qx7!dB' "$stub"; then
  echo "error: the plain data-block signature occurs in $stub" >&2
  exit 1
fi
if [ "$size" -ge 500000 ]; then
  echo "error: the stub must stay below 500,000 bytes so its data block is found" >&2
  exit 1
fi
