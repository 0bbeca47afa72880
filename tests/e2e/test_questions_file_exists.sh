# The file-exists question under OverwritePolicy 1: its texts, the sizes and
# dates of both files, and what each answer does: Yes, No and Yes to all in
# one run, No to all in a second, only-older-files in a third.
source "$(dirname "$0")/questions_lib.sh"

payload=$E2E_OUT/exists-payload
mkdir -p "$payload"
for f in a b c d e f; do echo "new $f" >"$payload/$f.txt"; done
head -c 5000 /dev/zero | tr '\0' n >"$payload/a.txt"
make_question_package exists "" 'ProductName = "Exists test"
DefaultDir = "C:\\qxexists"
OverwritePolicy = 1'
target=$DRIVE_C/qxexists

put_old() {  # names... : "old" files dated 2001, older than the package's copies
  mkdir -p "$target"
  for f in "$@"; do
    echo "old $f" >"$target/$f.txt"
    touch -d '2001-01-01 10:00:00' "$target/$f.txt"
  done
}
expect_content() {  # name new|old
  expect_eq "$(cat "$target/$1.txt" | head -c 5)" "$2 $1" "$1.txt is the $2 copy"
}

log "run 1: Yes, No, Yes to all"
put_old a b c d e f
head -c 3000 /dev/zero | tr '\0' o >"$target/a.txt"
touch -d '2001-01-01 10:00:00' "$target/a.txt"
start_and_confirm_folder exists
listing=$(wait_question "确认文件替换" "'A.txt'" 60) || fail "no question about a.txt"
echo "$listing"
expect_eq "$(window_field "$listing" 6)" "确认文件替换" "caption"
expect_eq "$(control_text "$listing" 101)" "This folder already contains a file named 'A.txt'." "question"
expect_eq "$(control_text "$listing" 112)" "你想要替换现有文件" "line above the file on disk"
expect_eq "$(control_text "$listing" 113)" "为这个吗?" "line above the package's file"
for b in "1 是(&Y)" "2 否(&N)" "3 全是(&A)" "4 全否(&O)" "5 仅较旧的文件(&F)"; do
  expect_eq "$(control_text "$listing" "${b%% *}")" "${b#* }" "button ${b%% *}"
done
existing=$(control_text "$listing" 102)
incoming=$(control_text "$listing" 103)
[[ $existing == '2KB\n修改于 '*2001* ]] || fail "file on disk: [$existing]"
[[ $incoming == '4KB\n修改于 '*2020* ]] || fail "package's file: [$incoming]"
log "ok: sizes and dates: [$existing] [$incoming]"
screenshot 1-file-exists
answer "$listing" 1 "Yes for a.txt"
listing=$(wait_question "确认文件替换" "'B.txt'" 30) || fail "no question about b.txt"
answer "$listing" 2 "No for b.txt"
listing=$(wait_question "确认文件替换" "'C.txt'" 30) || fail "no question about c.txt"
answer "$listing" 3 "Yes to all at c.txt"
finish_installation
[ "$(head -c 5 "$target/a.txt")" = nnnnn ] || fail "a.txt was not replaced"
expect_content b old
for f in c d e f; do expect_content $f new; done

log "run 2: No to all"
put_old a b c d e f
start_and_confirm_folder exists
listing=$(wait_question "确认文件替换" "'A.txt'" 60) || fail "no question about a.txt"
answer "$listing" 4 "No to all at a.txt"
finish_installation
for f in a b c d e f; do expect_content $f old; done

log "run 3: only older files"
rm -rf "$target"
put_old a b c
touch "$target/a.txt" "$target/c.txt"  # newer than the package's copies
start_and_confirm_folder exists
listing=$(wait_question "确认文件替换" "'A.txt'" 60) || fail "no question about a.txt"
answer "$listing" 5 "only older files at a.txt"
finish_installation
expect_content a old
expect_content b new
expect_content c old
for f in d e f; do expect_content $f new; done
log "done"
