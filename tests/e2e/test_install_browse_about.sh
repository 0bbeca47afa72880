# The wizard's folder browser opens on the destination folder and OK puts the
# chosen folder into the edit (over what was typed there); the About box shows
# the installer's texts and closes; Cancel then ends without installing.
source "$(dirname "$0")/install_lib.sh"

make_install_package browse 'ProductName = "Browse Test"
DefaultDir = "C:\\qxbrowse\\inner"'
mkdir -p "$DRIVE_C/qxbrowse/inner"

start_installer browse
wait_window "选择目的位置" 60 >/dev/null || fail "no wizard"
sleep 1
probe type --exe browse.exe --caption "选择目的位置" --id 101 --text 'C:\typed' >/dev/null ||
  fail "could not type the folder"
click "选择目的位置" 102
listing=$(wait_window "选择文件夹" 30) || fail "no folder browser"
echo "$listing"
expect_eq "$(control_text "$listing" 14146)" "选择目标目录" "browser title"
sleep 2
screenshot browse
click "选择文件夹" 1
sleep 1
listing=$(wait_window "选择目的位置" 10) || fail "no wizard after the browser"
expect_eq "$(control_text "$listing" 101)" 'C:\\qxbrowse\\inner' "folder chosen in the browser"

click "选择目的位置" 130
listing=$(wait_window "关于 关于安装程序#Quorvix Setup 安装程序" 30) || fail "no About box"
echo "$listing"
expect_eq "$(control_text "$listing" 101)" "本安装程序由 Quorvix Setup 制作" "About credit text"
screenshot about
click "关于 关于安装程序#Quorvix Setup 安装程序" 1
probe gone --exe browse.exe --caption "关于 关于安装程序#Quorvix Setup 安装程序" --timeout 10 >/dev/null ||
  fail "the About box stayed open"

click "选择目的位置" 2
installer_ends_with 1
[ -e "$DRIVE_C/qxbrowse/inner/readme.txt" ] && fail "Cancel installed files"
log "browser and About box work"
