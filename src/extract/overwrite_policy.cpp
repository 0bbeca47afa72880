#include "extract/overwrite_policy.h"

#include "dialogs/dialog_state.h"

ExistingFileAction OverwriteDecision(u8 policy, u8 overwriteMode, bool newer) {
  bool keepQuietly = overwriteMode == 1;
  switch (policy) {
    case 0:
      return newer ? ReplaceExisting : KeepExisting;
    case 1:
      return keepQuietly ? KeepExisting : AskAboutExisting;
    case 2:
      if (keepQuietly) return KeepExisting;
      return newer ? ReplaceExisting : AskAboutExisting;
    case 3:
      return KeepExisting;
    default:
      return ReplaceExisting;
  }
}

bool ReplaceAfterQuestion(u8 policy, bool newer) {
  if (policy == 0) ReplaceFileFlag = newer ? 1 : 0;
  return ReplaceFileFlag == 1;
}

void ApplyFileExistsAnswer(FileExistsAnswer answer, u8& policy) {
  switch (answer) {
    case ReplaceThisFile:
      if (OverwriteMode != 0) ReplaceFileFlag = 1;
      break;
    case KeepThisFile:
      ReplaceFileFlag = 0;
      break;
    case ReplaceAllFiles:
      OverwriteMode = 0, policy = 4, ReplaceFileFlag = 1;
      break;
    case KeepAllFiles:
      OverwriteMode = 1, policy = 3, ReplaceFileFlag = 0;
      break;
    case ReplaceOlderFiles:
      OverwriteMode = 0, policy = 0, ReplaceFileFlag = 1;
      break;
  }
}
