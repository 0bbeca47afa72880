// The wizard MAINDIALOG, run modally over the background window: it welcomes
// the user and asks for the destination folder. It shows and answers; what
// Next starts is the caller's.
#pragma once
#include <windows.h>

#include "common/text.h"

struct TWizardChoice {
  // Next was chosen (or AUTO and the temporary-folder mode went on by
  // themselves); false: the user cancelled.
  bool Install;
  // The folder in the edit box when Next was chosen; an empty one becomes the
  // current folder. At most 255 characters.
  Text Destination;
  // Check box 401: entry names keep their folders.
  bool KeepFolders;
};

// Runs the wizard owned by owner, with the folder shown first. namesHaveFolders
// false unchecks and disables check box 401; goOnAtOnce presses Next as soon
// as the wizard is up (AUTO, the temporary-folder mode).
TWizardChoice RunWizard(HWND owner, const Text& folder, bool namesHaveFolders, bool goOnAtOnce);
