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
# own code is meant to stay far below that.
if [ "$size" -ge 500000 ]; then
  echo "error: $stub is $size bytes; its data block must start within 500,000 bytes" >&2
  exit 1
fi
# With every part of the installer in, the code and data came to 117 KB; the
# limit keeps them from growing while the stub is being made smaller.
if [ "$arch" = i686 ] && [ "$code" -ge 122880 ]; then
  echo "error: the code and data of $stub take $code bytes, the limit is 120 KB" >&2
  echo "hint: keep std::string, std::vector and iostreams out of the stub's code" >&2
  exit 1
fi
# A DLL the stub imports is loaded before its first line runs, from beside the
# package when a file of that name lies there, unless Windows always takes its
# own copy: the known DLLs (and comctl32, which the manifest binds to the
# system's side-by-side copy). Everything else must be loaded at run time by
# its full system path (startup/win32/dll_safety.h).
known=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll "
known+=" oleaut32.dll rpcrt4.dll shell32.dll shlwapi.dll user32.dll "
while read -r dll; do
  lower=$(tr 'A-Z' 'a-z' <<<"$dll")
  if [[ "$known" != *" $lower "* ]]; then
    echo "error: $stub imports $dll, which Windows would look for beside the package first" >&2
    echo "hint: load it at run time with LoadSystemLibrary, or use a function of a known DLL" >&2
    exit 1
  fi
done < <("$arch-w64-mingw32-objdump" -p "$stub" | awk '/DLL Name:/ { print $3 }')
# Names that only libstdc++'s exception and container code brings along.
if LC_ALL=C grep -a -q -E 'St9bad_alloc|basic_string|__gxx_personality|_Unwind_Resume|terminate called' "$stub"; then
  echo "error: $stub contains parts of the C++ library (exceptions or containers)" >&2
  echo "hint: use Text, fixed buffers and malloc/free in the core and the stub's Win32 code" >&2
  exit 1
fi
