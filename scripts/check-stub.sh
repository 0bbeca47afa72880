#!/usr/bin/env bash
# Runs after the stub is linked (with its symbols): lists its largest functions,
# strips it, prints its size and fails the build when the stub breaks one of its
# rules: the plain data-block signature must not occur in the image in any letter
# case (the search would stop at it), the image must stay small, and the C++
# library's containers and exception machinery must stay out of it.
#
#   check-stub.sh STUB.exe ARCH     (ARCH: i686 or x86_64)
set -euo pipefail
stub=$1 arch=$2
# A stub that breaks a rule is removed, so that the next build does not take it as up to date.
trap '[ $? -eq 0 ] || rm -f "$stub"' EXIT

# Where the bytes go: every function by size into STUB-functions.txt, the
# largest few on the screen.
functions=${stub%.exe}-functions.txt
"$arch-w64-mingw32-nm" --size-sort --reverse-sort -S -C "$stub" |
  awk '$3 ~ /^[tT]$/ { size = 0; for (i = 1; i <= length($2); i++)
                         size = size * 16 + index("0123456789abcdef", substr($2, i, 1)) - 1
                       $1 = $2 = $3 = ""; sub(/^ +/, ""); printf "%7d  %s\n", size, $0 }' >"$functions"
echo "largest functions of $(basename "$stub") ($arch; all in $functions):"
head -8 "$functions"
# Without the C runtime's start-up code nothing applies run-time
# pseudo-relocations (for DLL data reached without dllimport): there must be none.
pseudo=$("$arch-w64-mingw32-nm" "$stub" | awk '$3 ~ /^_?_RUNTIME_PSEUDO_RELOC_LIST(_END)?__$/ { print $1 }' | sort -u | wc -l)
if [ "$pseudo" -gt 1 ]; then
  echo "error: $stub needs run-time pseudo-relocations, which its start-up code does not apply" >&2
  echo "hint: declare DLL data with __declspec(dllimport), or reach it through a function" >&2
  exit 1
fi
# A section name longer than 8 characters would need a symbol string table
# behind the image; the linker's own stripping shortens it the same way.
"$arch-w64-mingw32-objcopy" --strip-all --rename-section .eh_frame=.eh_fram "$stub"
# The PE headers moved up against the MZ header: one 512-byte block instead of two.
python3 "$(dirname "$0")/pe-headers.py" "$stub"

# The whole file counts: code and data, and the resources (dialogs, pictures,
# the animation), which are shown apart because they shrink by other means.
size=$(stat -c %s "$stub")
resources=0
while read -r _ name hex _; do
  [ "$name" = .rsrc ] && resources=$((16#$hex))
done < <("$arch-w64-mingw32-objdump" -h "$stub" 2>/dev/null | grep -E '^ +[0-9]+ ')
code=$((size - resources))
limit=131072  # 128 KB, for the i686 stub people ship: room for safety, languages and rollback
against=""
[ "$arch" = i686 ] && against="; limit $((limit / 1024)) KB"
echo "$(basename "$stub") ($arch): $size bytes ($(( (size + 1023) / 1024 )) KB$against)," \
     "of which resources $resources, code and data $code"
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
# The release stub must stay within 128 KB in all.
if [ "$arch" = i686 ] && [ "$size" -gt "$limit" ]; then
  echo "error: $stub takes $size bytes, the limit is $((limit / 1024)) KB" >&2
  echo "hint: see the largest functions above; keep std::string, std::vector and iostreams out of the stub" >&2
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
# Both programs run elevated from folders full of other files: each restricts
# its DLL search to the system folder first thing (startup/win32/dll_safety.h),
# which looks the function up by this name.
if ! LC_ALL=C grep -a -q -F 'SetDefaultDllDirectories' "$stub"; then
  echo "error: $stub does not restrict its DLL search to the system folder" >&2
  echo "hint: call RestrictDllSearchToSystem and PreloadSystemDlls first thing in WinMain" >&2
  exit 1
fi
# Names that only libstdc++'s exception and container code brings along.
if LC_ALL=C grep -a -q -E 'St9bad_alloc|basic_string|__gxx_personality|_Unwind_Resume|terminate called' "$stub"; then
  echo "error: $stub contains parts of the C++ library (exceptions or containers)" >&2
  echo "hint: use Text, fixed buffers and malloc/free in the core and the stub's Win32 code" >&2
  exit 1
fi
