/*
 * Defines the dialogs' shared state. SetDestDir zeroes the buffer before copying, so a folder cut
 * at 255 characters still ends in a terminator.
 */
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

void SetDestDir(const char* folder) {
  memset(DestDir, 0, sizeof DestDir);
  strncpy(DestDir, folder, sizeof DestDir - 1);
}
