# The installer's own texts in the user's language, and the package's texts in
# the code page the package records, read back from the windows as UTF-16 (the
# probe in UTF-8 mode), so that a "?" for a character the system's code page
# lacks would show:
#  1. English Windows (en_US): English wizard; a Chinese (936) information page
#     reads right.
#  2. Chinese Windows (zh_CN): the Chinese texts.
#  3. Chinese Windows, language = "en": English.
#  4. Chinese Windows, a code-page-1252 package with accented texts.
# Screenshots of each page (NAME-LOCALE-wizard.png); chinese-en_US-wizard.png is
# the English wizard. (Under en_US this Wine links no Chinese font to the
# English dialog font: the Chinese texts read back right but are drawn as boxes.)
source "$(dirname "$0")/install_lib.sh"
export QXPROBE_UTF8=1

# Runs NAME.exe under the locale up to its wizard, checks the information page
# text (control 101) and the wizard's controls, photographs it and cancels.
wizard_in() {  # name locale info-caption info-text wizard-caption [id text what]...
  local name=$1 locale=$2 info_caption=$3 info_text=$4 caption=$5
  shift 5
  LANG=$locale start_installer "$name"
  expect_window "$info_caption" 60 101 "$info_text" "$name: information text"
  screenshot "$name-${locale%%.*}-information"
  click "$info_caption" 1
  expect_window "$caption" 30 "$@"
  grep -q '?' <<<"$(awk -F'\t' '$1 == "control" && $5 == 1 { print $6 }' <<<"$LISTING")" &&
    fail "$name: a control shows a question mark: $LISTING"
  screenshot "$name-${locale%%.*}-wizard"
  click "$caption" 2
  installer_ends_with 1
}

PACKAGE_TOP='' make_install_package chinese 'ProductName = "Qx 中文"
AgreementText = "请先阅读这些说明."
AgreementMode = false'
wizard_in chinese en_US.UTF-8 "Information" "请先阅读这些说明." "Choose Destination Location" \
  1 "&Next >" "Next button" 2 "&Cancel" "Cancel button" 104 "< &Back" "Back button" \
  102 "B&rowse..." "Browse button" 130 "&About..." "About button"

wizard_in chinese zh_CN.UTF-8 "信息" "请先阅读这些说明." "选择目的位置" \
  1 "下一步(&N)" "Next button" 2 "取消(&C)" "Cancel button" 104 "上一步(&B)" "Back button" \
  102 "浏览(&R)..." "Browse button" 130 "信息(&I)..." "About button"

PACKAGE_TOP='language = "en"' make_install_package forced 'ProductName = "Qx forced"
AgreementText = "Forced English."
AgreementMode = false'
wizard_in forced zh_CN.UTF-8 "Information" "Forced English." "Choose Destination Location" \
  1 "&Next >" "Next button" 2 "&Cancel" "Cancel button"

PACKAGE_TOP='codepage = 1252' make_install_package western 'ProductName = "Café Crème"
AgreementText = "Voilà: déjà vu, naïve façade."
AgreementMode = false'
wizard_in western zh_CN.UTF-8 "信息" "Voilà: déjà vu, naïve façade." "选择目的位置" \
  1 "下一步(&N)" "Next button"

# 5. The same package's installed-programs entry under zh_CN: the name and the
# publisher in the registry as UTF-16, read back from an export (reg query
# prints in the console's code page, which lacks these letters).
PACKAGE_TOP='codepage = 1252
uninstaller = true
[product]
id = "QxCafe"
publisher = "Société Générale de Café"' make_install_package westernentry 'ProductName = "Café Crème"
DefaultDir = "C:\\qxcafe"'
LANG=zh_CN.UTF-8 run_to_end "$E2E_OUT/westernentry.exe" 90 /AUTO
expect_eq "$EXIT_CODE" 0 "exit code of the 1252 package"
timeout 60 "$WINE" reg export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QxCafe' \
  'C:\entry.reg' >/dev/null 2>&1 || true
entry=$(iconv -f UTF-16LE -t UTF-8 "$DRIVE_C/entry.reg" 2>/dev/null | tr -d '\r')
log "entry: $(grep -E 'DisplayName|Publisher' <<<"$entry" | tr '\n' ' ')"
grep -qF '"DisplayName"="Café Crème"' <<<"$entry" || fail "DisplayName does not read Café Crème"
grep -qF '"Publisher"="Société Générale de Café"' <<<"$entry" || fail "Publisher does not read right"
log "done"
