# A file held open by another program is replaced at the next restart: the
# installation ends with the restart dialog instead of the finish message, and
# Cancel there ends the installer without restarting, with exit code 3010
# (installed, a restart must finish it).
source "$(dirname "$0")/install_lib.sh"

HELPER=$QX_ROOT/build/x86_64/qxextract.exe
[ -e "$HELPER" ] || fail "missing $HELPER"

make_install_package restart 'ProductName = "Restart Test"
DefaultDir = "C:\\qxrestart"
OverwritePolicy = 4'
mkdir -p "$DRIVE_C/qxrestart"
printf 'old readme' >"$DRIVE_C/qxrestart/readme.txt"

start_program "$HELPER" hold 'C:\qxrestart\readme.txt' 120
holder=$STARTED_PID
deadline=$((SECONDS + 30))
until grep -q holding "$E2E_OUT/qxextract.wine.log" 2>/dev/null; do
  [ $SECONDS -ge $deadline ] && fail "the holder did not open readme.txt"
  sleep 0.2
done

start_installer restart
expect_window "选择目的位置" 60 101 'C:\\qxrestart' "folder edit"
click "选择目的位置" 1

expect_window "重新启动 Windows" 120 \
  1020 "安装完成. 要正确完成安装操作, 你需要重新启动 Windows." "restart text" \
  1 "重启 Windows" "restart button" \
  2 "取消" "cancel button"
echo "$LISTING"
screenshot restart-dialog
click "重新启动 Windows" 2
installer_ends_with "$(wine_exit_code 3010)"

expect_eq "$(cat "$DRIVE_C/qxrestart/readme.txt")" "old readme" "the file in use is untouched"
expect_eq "$(cat "$DRIVE_C/qxrestart/readme.1")" "installed by restart" "the substitute holds the new content"
kill "$holder" 2>/dev/null
log "restart dialog shown and cancelled"
