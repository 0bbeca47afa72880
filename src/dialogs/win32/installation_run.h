// What the wizard's Next command does: the uninstall log, the extraction
// under the progress dialog, the post-install steps, the post-install
// command and the finish. It ends the wizard: 1 after a run, 2 after a
// cancelled extraction.
#pragma once
#include <windows.h>

#include "common/text.h"

// The fresh temporary folder of the run-from-temporary-folder mode, reserved
// by the wizard at its start; only this folder is ever removed afterwards.
extern Text TempRunFolder;

void RunInstallation(HWND wizard);

// The finish message or question, or the restart dialog; then the document,
// the program or the temporary-folder command. Ends the wizard with 1.
void FinishInstallation(HWND wizard);
