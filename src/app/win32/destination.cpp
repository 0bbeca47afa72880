#include "app/win32/destination.h"

#include <windows.h>

#include "common/path_text.h"
#include "dialogs/win32/dialog_windows.h"
#include "extract/extraction.h"
#include "startup/settings.h"

namespace {

Text CutToDestination(const Text& folder) { return folder.Left(kMaxDestination - 1); }

// "%NAME%" (the last character dropped whatever it is) stands for the value
// of an environment variable; an undefined one gives an empty folder.
Text ExpandEnvironmentFolder(const Text& folder) {
  if (folder.Empty() || folder[0] != '%') return folder;
  Text name = folder.Mid(1, folder.Length() >= 2 ? folder.Length() - 2 : 0);
  char value[1024];
  DWORD n = GetEnvironmentVariableA(name.c_str(), value, sizeof value);
  return Text(value, n == 0 || n >= sizeof value ? 0 : (i32)n);
}

}  // namespace

TDefaultDestination DefaultDestination() {
  TDefaultDestination result;
  result.TempRun.Hold = nullptr;
  result.TempRunResult = PrivateFolderMade;
  Text folder = Settings.DefaultDir;
  RemoveChar(folder, '"');
  if (!Settings.TempRunCommand.Empty()) {
    // The command runs elevated from this folder: it is made now, with a
    // random name and an access list of its own, before anything is written.
    result.TempRunResult = MakePrivateFolder("SFX", result.TempRun);
    if (result.TempRun.Path.Length() >= kMaxDestination) {
      RemovePrivateFolder(result.TempRun);
      result.TempRun.Path.Clear();
      result.TempRunResult = PrivateFolderNotMade;
    }
    result.Folder = result.TempRun.Path;
    return result;
  }
  folder = CutToDestination(ExpandEnvironmentFolder(CutToDestination(folder)));
  result.Folder = folder.Empty() ? CutToDestination(CurrentFolder()) : folder;
  return result;
}
