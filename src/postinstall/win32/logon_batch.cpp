#include "postinstall/win32/logon_batch.h"

#include "platform/win32/private_folder.h"
#include "postinstall/replace_at_restart.h"
#include "postinstall/text_file.h"

bool RunBatchAtNextLogon(const Text& lines) {
  TPrivateFolder folder;
  if (MakePrivateFolder("qxbat", folder) != PrivateFolderMade) return false;
  // The batch outlives this process: the folder is let go, not removed.
  if (folder.Hold) CloseHandle(folder.Hold);
  Text batch = folder.Path + "\\run.bat";
  return WriteTextFile(batch.c_str(), lines) && AddRunOnceEntry("Quorvix-BatFile", batch, true);
}
