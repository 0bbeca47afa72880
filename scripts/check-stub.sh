#!/usr/bin/env bash
# Prints the stub's size and fails the build when the stub breaks one of its
# rules: the plain data-block signature must not occur in the image in any letter
# case (the search would stop at it), the image must stay small, and the C++
# library's containers and exception machinery must stay out of it.
set -euo pipefail
stub=$1 arch=$2
# A stub that breaks a rule is removed, so that the next build does not take it as up to date.
trap '[ $? -eq 0 ] || rm -f "$stub"' EXIT
size=$(stat -c %s "$stub")
# The resources (dialogs, pictures, the animation) are data the stub must carry;
# the limit below is for everything else.
resources=0
while read -r _ name hex _; do
  [ "$name" = .rsrc ] && resources=$((16#$hex))
done < <("$arch-w64-mingw32-objdump" -h "$stub" 2>/dev/null | grep -E '^ +[0-9]+ ')
code=$((size - resources))
echo "stub ($arch): $size bytes ($(( (size + 1023) / 1024 )) KB), of which resources $resources, code and data $code"
if LC_ALL=C grep -a -i -q -F 'Qx7!dB' "$stub"; then
  echo "error: the plain data-block signature occurs in $stub" >&2
  exit 1
fi
# The data block must start within the first 500,000 bytes; the release stub's
# own code is meant to stay far below 100 KB.
if [ "$size" -ge 500000 ]; then
  echo "error: $stub is $size bytes; its data block must start within 500,000 bytes" >&2
  exit 1
fi
if [ "$arch" = i686 ] && [ "$code" -ge 102400 ]; then
  echo "error: the code and data of $stub take $code bytes, the limit is 100 KB" >&2
  echo "hint: keep std::string, std::vector and iostreams out of the stub's code" >&2
  exit 1
fi
# Names that only libstdc++'s exception and container code brings along.
if LC_ALL=C grep -a -q -E 'St9bad_alloc|basic_string|__gxx_personality|_Unwind_Resume|terminate called' "$stub"; then
  echo "error: $stub contains parts of the C++ library (exceptions or containers)" >&2
  echo "hint: use Text, fixed buffers and malloc/free in the core and the stub's Win32 code" >&2
  exit 1
fi
