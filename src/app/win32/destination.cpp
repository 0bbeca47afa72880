#include "app/win32/destination.h"

#include <windows.h>

#include "app/destination_access.h"
#include "common/path_text.h"
#include "dialogs/win32/dialog_windows.h"
#include "extract/extraction.h"
#include "platform/file_helpers.h"
#include "platform/file_io.h"
#include "postinstall/uninstall_registration.h"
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

void AddEnvironmentFolder(TextList& folders, const char* name) {
  char value[MAX_PATH + 1];
  DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  if (n > 0 && n < sizeof value) folders.Add(Text(value, (i32)n));
}

// Folders whose inherited access list is right for an installation already.
void GatherInheritingFolders(TextList& folders) {
  static const char* const kNames[] = {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "CommonProgramFiles",
                                       "SystemRoot", "USERPROFILE"};
  for (const char* name : kNames) AddEnvironmentFolder(folders, name);
  char windows[MAX_PATH + 1];
  UINT n = GetWindowsDirectoryA(windows, sizeof windows);
  if (n > 0 && n < sizeof windows) folders.Add(Text(windows, (i32)n));
}

}  // namespace

Text PrepareDestinationFolder(const Text& destination) {
  Text top = OutermostMissingFolder(FullPathName(destination.c_str()));
  if (top.Empty()) return Text();
  TextList inheriting;
  GatherInheritingFolders(inheriting);
  if (!NeedsOwnAccessList(top, inheriting)) return Text();
  if (!MakeFolderWithAccessList(top, kProgramsAccessList)) return Text();
  return top;
}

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
  // An upgrade goes where the earlier version is, so that it replaces it.
  Text earlier = EarlierInstallFolder(Settings);
  if (!earlier.Empty() && earlier.Length() < kMaxDestination && FolderExists(earlier)) folder = earlier;
  result.Folder = folder.Empty() ? CutToDestination(CurrentFolder()) : folder;
  return result;
}
