// The end of an installation: the finish message or question, or the restart
// dialog when a file waits for the next restart; then the document, the
// program, or the temporary-folder command.
#pragma once
#include <windows.h>

#include "common/text.h"
#include "platform/win32/private_folder.h"

// tempRunFolder: the private folder the temporary-folder mode made (its Path
// empty otherwise); only that folder is ever removed afterwards.
void FinishInstallation(HWND owner, const Text& destination, TPrivateFolder& tempRunFolder);
