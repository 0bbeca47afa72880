# The wizard's folder browser opens on the destination folder and OK puts the
# chosen folder into the edit (over what was typed there); the About box shows
# the installer's texts and closes; Cancel then ends without installing.
source "$(dirname "$0")/install_lib.sh"

make_install_package browse 'ProductName = "Browse Test"
DefaultDir = "C:\\qxbrowse\\inner"'
mkdir -p "$DRIVE_C/qxbrowse/inner"

start_installer browse
# Typing goes over the folder the wizard shows once it is set up.
expect_window "选择目的位置" 60 101 'C:\\qxbrowse\\inner' "default folder"
probe type --exe browse.exe --caption "选择目的位置" --id 101 --text 'C:\typed' >/dev/null ||
  fail "could not type the folder"
expect_window "选择目的位置" 10 101 'C:\\typed' "typed folder"
click "选择目的位置" 102
expect_window "选择文件夹" 30 14146 "选择目标目录" "browser title"
echo "$LISTING"
screenshot browse
click "选择文件夹" 1
expect_window "选择目的位置" 30 101 'C:\\qxbrowse\\inner' "folder chosen in the browser"

click "选择目的位置" 130
expect_window "关于 关于安装程序#Quorvix Setup 安装程序" 30 101 "本安装程序由 Quorvix Setup 制作" "About credit text"
echo "$LISTING"
screenshot about
click "关于 关于安装程序#Quorvix Setup 安装程序" 1
probe gone --exe browse.exe --caption "关于 关于安装程序#Quorvix Setup 安装程序" --timeout 10 >/dev/null ||
  fail "the About box stayed open"

click "选择目的位置" 2
installer_ends_with 1
[ -e "$DRIVE_C/qxbrowse/inner/readme.txt" ] && fail "Cancel installed files"
log "browser and About box work"
