#include "dialogs/dialog_state.h"

#include <string.h>

const Text kNoArgument;
char DestDir[256];
u8 AbortInstall;
u8 StopExtract;
u8 OverwriteMode;
u8 ReplaceFileFlag;
u8 PasswordMode;
u32 FailedFiles;

void SetDestDir(const Text& folder) {
  memset(DestDir, 0, sizeof DestDir);
  strncpy(DestDir, folder.c_str(), sizeof DestDir - 1);
}
