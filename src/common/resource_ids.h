// Identifiers of the stub's own resources: string table texts, dialog
// templates, their controls, pictures, icons and the animation.
// The .rc files under dialogs/resources spell the same numbers out, so that a
// template reads like the control list it implements; keep both in step.
#pragma once

// ---------------------------------------------------------------------------
// String table (65360 to 65439). The texts live in resources/strings.rc.
enum : unsigned {
  kStrReplaceCaption = 65360,          // "确认文件替换"
  kStrInfoCaption = 65361,             // "信息"
  kStrPasswordCaption = 65362,         // "输入密码..."
  kStrNextDiskCaption = 65363,         // "需要下一张磁盘"
  kStrNextDiskFolder = 65364,          // "文件夹:"
  kStrNextDiskPrompt = 65365,          // "请插入下一张磁盘. ..."
  kStrProgressCaption = 65366,         // "安装..."
  kStrReplaceExisting = 65367,         // "你想要替换现有文件"
  kStrReplaceWithThis = 65368,         // "为这个吗?"
  kStrWriteError = 65369,              // "错误写入文件 %s. ..."
  kStrWindowsNotAllowed = 65370,       // "安装操作已中止. 此安装操作仅能在下列系统上执行:"
  kStrRestartCaption = 65371,          // "重新启动 Windows"
  kStrRestartText = 65372,             // "安装完成. 要正确完成安装操作, ..."
  kStrRestartButton = 65373,           // "重启 Windows"
  kStrRestartCancel = 65374,           // "取消"
  kStrPleaseWait = 65376,              // "请稍候..."
  kStrInstallingProduct = 65377,       // "正在安装 %s..."
  kStrBackButton = 65378,              // "上一步(&B)"
  kStrNextButton = 65379,              // "下一步(&N)"
  kStrCancelButton = 65380,            // "取消(&C)"
  kStrOkButton = 65381,                // "确定(&O)"
  kStrBrowseButton = 65382,            // "浏览(&R)..."
  kStrAboutButton = 65383,             // "信息(&I)..."
  kStrWizardCaption = 65384,           // "选择目的位置"
  kStrYesButton = 65385,               // "是(&Y)"
  kStrNoButton = 65386,                // "否(&N)"
  kStrYesToAllPasswords = 65387,       // "全部都是(&T)"
  kStrUsePasswordCaption = 65388,      // "密码"
  kStrOlderOnlyButton = 65389,         // "仅较旧的文件(&F)"
  kStrYesToAllButton = 65390,          // "全是(&A)"
  kStrNoToAllButton = 65391,           // "全否(&O)"
  kStrCannotExtract = 65394,           // "无法提取 .."
  kStrUnknownMethod = 65395,           // "未知压缩模式"
  kStrOutOfMemory = 65396,             // "没有足够的内存来提取文件!"
  kStrKeepPassword = 65397,            // "'%s' 受密码保护.\n你希望保留当前密码吗?"
  kStrFileInfo = 65399,                // "%dKB\n修改于 %s"
  kStrEnterPassword = 65400,           // "'%s' 受密码保护. 请输入密码."
  kStrAgreementTitle = 65401,          // "软件许可协议"
  kStrAgreementSubtitle = 65402,       // "请阅读以下许可协议. ..."
  kStrAgreementQuestion = 65403,       // "你接受上述许可协议的所有条款吗? ..."
  kStrWelcome = 65404,                 // "欢迎使用 "%s" 安装程序."
  kStrInfoTitle = 65405,               // "信息"
  kStrInfoSubtitle = 65406,            // "继续之前请阅读下面重要信息."
  kStrFolderFrameCaption = 65407,      // "选择目的目录"
  kStrCreatingShortcut = 65408,        // "正在创建链接 '%s'"
  kStrDone = 65409,                    // "确定"
  kStrFileListColumn = 65410,          // "文件名 "
  kStrBrowseTitle = 65411,             // "选择目标目录"
  kStrFolderParagraph = 65412,         // "安装程序将在以下目录中安装 "%s". ..."
  kStrFinished = 65413,                // "安装程序已经完成复制文件到你的计算机!"
  kStrFinishedCaption = 65416,         // "安装"
  kStrFinishedLaunch = 65418,          // "...你希望立即启动程序文件吗?"
  kStrFinishedLaunchCaption = 65419,   // "确认"
  kStrArchiveDamaged = 65422,          // "无法提取: 档案已损坏"
  kStrReadError = 65423,               // "读取出错"
  kStrAboutApp = 65425,                // About box: "title#first line"
  kStrAboutCredit = 65426,             // About box: the credit line
  kStrCouldntOpenFile = 65427,         // "Couldn't open file."
  kStrNoArchiveData = 65428,           // "Couldn't find attached archive data."
  kStrErrorClosingFile = 65429,        // "Error closing file."
  kStrError = 65430,                   // "Error"
  kStrErrorRetrievingName = 65431,     // "Error retrieving filename."
  kStrErrorChangingDir = 65432,        // "Error changing directory"
  kStrInstallStatus = 65433,           // "Install: "
  kStrErrorOpeningFile = 65434,        // "Error opening file..."
  kStrCrcPassed = 65435,               // "CRC validation passed on all file( s )... Setup successful"
  kStrCrcFailed = 65436,               // "The hilited file( s ) failed CRC validation"
  kStrNoPrivateFolder = 65437,         // "无法创建安全的临时文件夹..."
  kStrFileAlreadyExists = 65438,       // "This folder already contains a file named '%s'."
  kStrCreatingGroup = 65439,           // "Creating Programgroup '%s'"
};

// ---------------------------------------------------------------------------
// Dialog templates. Named templates are looked up by name (resource names
// ignore letter case); the two numbered ones with MAKEINTRESOURCE.
inline constexpr const char kDlgBackground[] = "BACKDLG";
inline constexpr const char kDlgMain[] = "MainDialog";
inline constexpr const char kDlgProgress[] = "PROGRESSEX";
inline constexpr const char kDlgPleaseWait[] = "PROGRESSINFO";
inline constexpr const char kDlgFileExists[] = "FileExist";
inline constexpr const char kDlgUsePassword[] = "UsePwd";
inline constexpr const char kDlgPassword[] = "PWD";
inline constexpr const char kDlgNextVolume[] = "ASKVOL";
inline constexpr const char kDlgInformation[] = "Info";
enum : unsigned {
  kDlgAgreement = 133,
  kDlgRestart = 134,
};

// ---------------------------------------------------------------------------
// Pictures, icons and the animation.
enum : unsigned {
  kBmpWizardSide = 102,     // 162 x 314, 16 colours: the wizard's side picture
  kBmpHeader = 104,         // 49 x 49, 16 colours: right end of the page header
  kIconSetup = 101,         // the dialog icon (DialogIcon, About box, class icon)
  kIconProgressRight = 102, // right of the progress animation
  kAviProgress = 103,       // 12 frames, 176 x 40
};
inline constexpr const char kIconReplace[] = "REPLACE";
inline constexpr const char kIconPassword[] = "PW";
inline constexpr const char kIconVolume[] = "SETUP";
inline constexpr const char kIconMain[] = "MAINICON";

// ---------------------------------------------------------------------------
// Controls shared by several templates.
enum : int {
  kIdcOk = 1,              // Next / Yes / OK: the default command
  kIdcCancel = 2,          // Cancel / No
  kIdcHeaderBand = 6000,   // hidden static: the white band a dialog paints
  kIdcHeaderLine = 12000,  // etched line under the band
  kIdcSeparator = 9998,    // etched line above the buttons
  kIdcProductLabel = 9999, // greyed product name at the separator's left end
};

// MAINDIALOG
enum : int {
  kIdcWizardPicture = 60000,
  kIdcWizardTextBox = 400,     // hidden: layout box of the painted paragraphs
  kIdcFolderFrame = 44444,     // hidden: where the folder frame is painted
  kIdcFolderFrameCaption = 800,
  kIdcFolderEdit = 101,
  kIdcBrowse = 102,
  kIdcKeepFolders = 401,       // hidden check box
  kIdcFileList = 301,          // hidden list view
  kIdcBack = 104,
  kIdcAbout = 130,
};

// PROGRESSEX and PROGRESSINFO
enum : int {
  kIdcAnimation = 106,
  kIdcStatusLine1 = 102,
  kIdcStatusLine2 = 103,
  kIdcProgressBar = 701,
  kIdcProgressLeft = 105,
  kIdcProgressRight = 107,
  kIdcInfoText = 710,          // please-wait text (InfoWindow)
  kIdcInfoIcon = 222,
};

// FILEEXIST
enum : int {
  kIdcExistsQuestion = 101,
  kIdcExistsReplaceText = 112,
  kIdcExistsOldIcon = 110,
  kIdcExistsOldInfo = 102,
  kIdcExistsWithText = 113,
  kIdcExistsNewIcon = 111,
  kIdcExistsNewInfo = 103,
  kIdcExistsYes = 1,
  kIdcExistsNo = 2,
  kIdcExistsYesToAll = 3,
  kIdcExistsNoToAll = 4,
  kIdcExistsOlderOnly = 5,
};

// USEPWD and PWD
enum : int {
  kIdcUsePwdQuestion = 101,
  kIdcUsePwdYes = 1,
  kIdcUsePwdNo = 2,
  kIdcUsePwdYesToAll = 3,
  kIdcPwdPrompt = 103,
  kIdcPwdEdit = 101,
};

// ASKVOL
enum : int {
  kIdcVolumeText = 1001,
  kIdcVolumeFolderLabel = 1002,
  kIdcVolumePath = 101,
  kIdcVolumeBrowse = 104,
};

// 134 (restart)
enum : int {
  kIdcRestartText = 1020,
};

// 133 (agreement) and INFO
enum : int {
  kIdcPageText = 101,
  kIdcPageQuestion = 103,
};
