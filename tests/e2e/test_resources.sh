# The stub's resources under code page 936, read by qxrescheck, a program linked
# with the stub's own resource script (tests/resources):
#  - every string-table text read with LoadStringA is the GBK form of its line
#    in strings.rc (the compiler's code page, the "" and \n escapes);
#  - the other languages' tables fill the same places as the Chinese one;
#  - every dialog template loads, with its controls present and hidden or shown
#    as they should be, the pictures at their sizes, every icon, the animation;
#  - each dialog is shown once and photographed (DIALOG.png) for a person to see.
source "$(dirname "$0")/lib.sh"

CHECK=$QX_ROOT/build/x86_64/qxrescheck.exe
[ -e "$CHECK" ] || fail "missing $CHECK (./run build makes it)"

python3 - "$QX_ROOT/src/dialogs/resources/strings.rc" >expected-strings.txt <<'PY'
import re, sys
for line in open(sys.argv[1], encoding="utf-8"):
    m = re.match(r'\s*(\d+), "(.*)"\s*$', line)
    if m:
        text = m.group(2).replace('""', '"').replace("\\n", "\n")
        print(m.group(1), text.encode("gbk").hex())
PY
# Every other language's table (stub and uninstaller): only ids the Chinese
# table has, each with the same "%s" and "%d" places in the same order (the
# texts are filled by position), and every Chinese id either translated or
# left to the Chinese table on purpose (the texts English in every language).
python3 - "$QX_ROOT/src" <<'PY' || fail "a language's string table does not match the Chinese one"
import glob, os, re, sys
src = sys.argv[1]
def table(path):
    texts = {}
    for line in open(path, encoding="utf-8"):
        m = re.match(r'\s*(\w+), "(.*)"\s*$', line)
        if m:
            texts[m.group(1)] = m.group(2)
    return texts
def places(text):
    return re.findall(r"%[sd]", text)
bad = 0
for chinese, others in [(f"{src}/dialogs/resources/strings.rc", f"{src}/dialogs/resources/languages/*.rc"),
                        (f"{src}/uninstall/resources/languages/zh-CN.rc", f"{src}/uninstall/resources/languages/*.rc")]:
    base = table(chinese)
    for path in sorted(glob.glob(others)):
        other = table(path)
        if not other or other is base or os.path.samefile(path, chinese):
            continue
        for key, text in other.items():
            if key not in base:
                print(f"{path}: {key} is not in {chinese}"); bad += 1
            elif places(text) != places(base[key]):
                print(f"{path}: {key} fills {places(text)}, the Chinese text {places(base[key])}"); bad += 1
        for key, text in base.items():
            if key not in other and not text.isascii():
                print(f"{path}: {key} is missing (the Chinese text would show)"); bad += 1
        print(f"{os.path.relpath(path, src)}: {len(other)} texts match")
sys.exit(1 if bad else 0)
PY
timeout 60 "$WINE" "$CHECK" strings 2>>check.wine.log | tr -d '\r' >actual-strings.txt
diff -u expected-strings.txt actual-strings.txt || fail "string table texts differ (see the diff above)"
count=$(wc -l <actual-strings.txt)
[ "$count" -ge 69 ] || fail "only $count string-table texts"
log "ok: $count string-table texts read back as GBK"

timeout 60 "$WINE" "$CHECK" check 2>>check.wine.log | tr -d '\r' | tee check.txt
grep -q '^ok: 0 failure' check.txt || fail "resource check: $(grep -c '^FAIL' check.txt) failure(s)"
log "ok: templates, controls, pictures, icons and animation"

# One process shows every dialog in turn and names each once it is painted;
# next.flag tells it that the picture is taken.
shown=0
while read -r word dialog; do
  [ "$word" = showing ] || continue
  dialog=${dialog%$'\r'}
  screenshot "$dialog"
  touch next.flag
  log "shown: $dialog"
  shown=$((shown + 1))
done < <(timeout 150 "$WINE" "$CHECK" show-all 20000 2>>check.wine.log)
expect_eq "$shown" 11 "dialogs shown"
