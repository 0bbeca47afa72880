#!/usr/bin/env bash
# Whole installers of the corpus side by side: our solid level-9 package
# (built by the builder on the release stub, method 2 where it chooses it)
# and the NSIS compiler's with `/SOLID lzma` and with zlib (its default: each
# file packed alone), every stub counted; beside gzip -9 and xz -9e of every
# file alone. Per category, each installer packs that category only and its
# empty installer's size is taken off, so the figure is what the files cost;
# the total row is one installer of the whole corpus, stub included.
# Packing times of the whole corpus, back to back in the same run: our solid
# build, our build that is not solid (entries packed on every core), NSIS
# `/SOLID lzma`, and xz -9e of every file alone, `nproc` files at once (one
# thread each: xz -T0 packs one file at a time here).
#
# usage: bench/installer_sizes.sh CORPUS QUORVIX STUB WORKDIR
set -euo pipefail
CORPUS=$(cd "$1" && pwd)
QUORVIX=$(realpath "$2")
STUB=$(realpath "$3")
WORK=$4
CATEGORIES=(pe text audio bmp compressed)
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)

TIMES=$WORK/times.txt
: >"$TIMES"
timed() {  # label, command... (its output goes to stdout; times to $TIMES)
  local label=$1; shift
  /usr/bin/time -a -o "$TIMES" -f "$label %e s wall, %U s user, %S s system" "$@"
}

command -v makensis >/dev/null || { echo "makensis is missing: run ./run setup" >&2; exit 1; }

# payload/<name>: the files an installer packs (copied from the corpus); an
# empty folder for the empty installers.
stage() {  # name, categories...
  local name=$1; shift
  rm -rf "$WORK/$name"
  mkdir -p "$WORK/$name/payload"
  for c in "$@"; do cp -rL "$CORPUS/$c" "$WORK/$name/payload/$c"; done
}

project() {  # name: the project file of our package
  cat >"$WORK/$1/project.toml" <<EOF
files = "payload"
method = "auto"
level = 9
solid = true
stub = "$STUB"
EOF
}

ours() {  # name -> package size
  project "$1"
  "$QUORVIX" build "$WORK/$1/project.toml" -o "$WORK/$1/ours.exe" -q
  stat -c %s "$WORK/$1/ours.exe"
}

nsis() {  # name, compressor line -> installer size
  local dir=$WORK/$1 tag
  tag=$(tr -dc 'a-z' <<<"$2")
  cat >"$dir/$tag.nsi" <<EOF
Unicode true
SetCompressor $2
Name "Corpus"
OutFile "$tag.exe"
InstallDir "\$PROGRAMFILES\\Corpus"
RequestExecutionLevel admin
Page directory
Page instfiles
Section
  SetOutPath "\$INSTDIR"
  File /nonfatal /r "payload/*"
SectionEnd
EOF
  (cd "$dir" && ${TIMED:+timed "$TIMED"} makensis -V1 "$tag.nsi" >/dev/null)
  stat -c %s "$dir/$tag.exe"
}

per_file() {  # command, folder -> sum of the packed sizes of every file alone
  local total=0 size
  while IFS= read -r -d '' f; do
    size=$($1 <"$f" | wc -c)
    total=$((total + size))
  done < <(find -L "$2" -type f -print0)
  echo "$total"
}

row() {  # name, original, ours, lzma, zlib, gzip, xz
  awk -v n="$1" -v o="$2" -v q="$3" -v l="$4" -v z="$5" -v g="$6" -v x="$7" 'BEGIN {
    printf "| %s | %d | %d (%.3f) | %d (%.3f) | %d (%.3f) | %d | %d (%.3f) | %.3f |\n",
           n, o, q, q / g, l, l / g, z, z / g, g, x, x / g, q / l }'
}

echo "== empty installers (stub and headers)" >&2
stage empty
empty_ours=$(ours empty)
empty_lzma=$(nsis empty "/SOLID lzma")
empty_zlib=$(nsis empty "zlib")

echo "| category | original | ours solid -9 | NSIS /SOLID lzma | NSIS zlib | gzip -9 | xz -9e | ours / NSIS lzma |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|"
for c in "${CATEGORIES[@]}"; do
  [ -d "$CORPUS/$c" ] || continue
  echo "== $c" >&2
  stage "$c" "$c"
  original=$(find -L "$CORPUS/$c" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
  q=$(($(ours "$c") - empty_ours))
  "$QUORVIX" test "$WORK/$c/ours.exe" >/dev/null
  l=$(($(nsis "$c" "/SOLID lzma") - empty_lzma))
  z=$(($(nsis "$c" "zlib") - empty_zlib))
  g=$(per_file "gzip -9 -c" "$CORPUS/$c")
  x=$(per_file "xz -9e -T1 -c" "$CORPUS/$c")
  row "$c" "$original" "$q" "$l" "$z" "$g" "$x"
  rm -rf "${WORK:?}/$c"
done

echo "== the whole corpus" >&2
present=()
for c in "${CATEGORIES[@]}"; do [ -d "$CORPUS/$c" ] && present+=("$c"); done
stage all "${present[@]}"
original=$(find -L "$WORK/all/payload" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
project all
q=$(timed "ours" "$QUORVIX" build "$WORK/all/project.toml" -o "$WORK/all/ours.exe" -q && stat -c %s "$WORK/all/ours.exe")
"$QUORVIX" test "$WORK/all/ours.exe" >/dev/null
sed -i 's/^solid = true$/solid = false/' "$WORK/all/project.toml"
timed "ours, not solid" "$QUORVIX" build "$WORK/all/project.toml" -o "$WORK/all/ours-apart.exe" -q
"$QUORVIX" test "$WORK/all/ours-apart.exe" >/dev/null
apart=$(stat -c %s "$WORK/all/ours-apart.exe")
l=$(TIMED="NSIS /SOLID lzma" nsis all "/SOLID lzma")
cores=$(nproc 2>/dev/null || echo 2)
(cd "$WORK/all/payload" && timed "xz -9e, every file alone, $cores at once" \
  sh -c "find -L . -type f -print0 | xargs -0 -n 1 -P $cores xz -9e -T1 -c >/dev/null")
z=$(nsis all "zlib")
g=$(per_file "gzip -9 -c" "$WORK/all/payload")
x=$(per_file "xz -9e -T1 -c" "$WORK/all/payload")
row "**total** (one installer, stub counted)" "$original" "$q" "$l" "$z" "$g" "$x"
echo
echo "Stubs and headers of an empty installer: ours $empty_ours, NSIS lzma $empty_lzma, NSIS zlib $empty_zlib bytes."
echo "Our level-9 package of the whole corpus, not solid: $apart bytes."
echo "Whole corpus, packing times on this machine ($cores cores):"
sed 's/^/- /' "$TIMES"
