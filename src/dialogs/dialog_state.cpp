#include "dialogs/dialog_state.h"

char DestDir[256];
u8 AbortInstall;
u8 StopExtract;
u8 OverwriteMode;
u8 ReplaceFileFlag;
u8 PasswordMode;
u32 FailedFiles;
