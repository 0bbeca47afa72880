/*
 * Maps the package's policy and the user's answers to keeping, replacing or asking about an
 * existing file. ApplyFileExistsAnswer rewrites the state that OverwriteDecision and
 * ReplaceAfterQuestion then read.
 */
#include "extract/overwrite_policy.h"

ExistingFileAction OverwriteDecision(u8 policy, u8 overwriteMode, bool newer) {
  // Mode 1 turns every ask of policies 1 and 2 into a keep.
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

bool ReplaceAfterQuestion(TOverwriteState& state, bool newer) {
  // Under policy 0 the dates overwrite the flag on every question.
  if (state.Policy == 0) state.ReplaceFileFlag = newer ? 1 : 0;
  return state.ReplaceFileFlag == 1;
}

void ApplyFileExistsAnswer(FileExistsAnswer answer, TOverwriteState& state) {
  switch (answer) {
    case ReplaceThisFile:
      // With mode 0 the flag stays as the last answer left it.
      if (state.Mode != 0) state.ReplaceFileFlag = 1;
      break;
    case KeepThisFile:
      state.ReplaceFileFlag = 0;
      break;
    case ReplaceAllFiles:
      state.Mode = 0, state.Policy = 4, state.ReplaceFileFlag = 1;
      break;
    case KeepAllFiles:
      state.Mode = 1, state.Policy = 3, state.ReplaceFileFlag = 0;
      break;
    case ReplaceOlderFiles:
      state.Mode = 0, state.Policy = 0, state.ReplaceFileFlag = 1;
      break;
  }
}
