#include "postinstall/win32/run_programs.h"

#include <shellapi.h>
#include <string.h>

#include "common/path_text.h"
#include "common/text_case.h"
#include "platform/file_helpers.h"
#include "postinstall/run_after.h"
#include "postinstall/start_rights.h"
#include "postinstall/win32/shell_as_user.h"
#include "startup/macros.h"
#include "startup/settings.h"

namespace {

// A folder that is some process's working folder cannot be removed: the
// installer's own working folder (the extraction moves into the destination)
// steps out to the parent first.
void LeaveFolder(const Text& folder) {
  char current[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryA(sizeof current, current);
  if (n == 0 || n >= sizeof current) return;
  Text inside = AddBackslash(folder);
  if (!StartsWithIgnoringCase(AddBackslash(Text(current, (i32)n)), inside)) return;
  i32 cut = folder.FindLast('\\');
  if (cut > 0) SetCurrentDirectoryA(NormalizeFolder(folder.Left(cut + 1)).c_str());
}

}  // namespace

i32 RunAndWait(Text commandLine, const Text& folder, int showMode) {
  STARTUPINFOA startup;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = (WORD)showMode;
  PROCESS_INFORMATION process;
  memset(&process, 0, sizeof process);

  // CreateProcessA may write into the command line: it gets the copy this
  // function was given.
  char empty = 0;
  char* lineBuffer = commandLine.Data() ? commandLine.Data() : &empty;
  const char* workingFolder = folder.Empty() ? nullptr : folder.c_str();
  if (!CreateProcessA(nullptr, lineBuffer, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                      workingFolder, &startup, &process))
    return -1;

  // A console program has no message queue and is never "idle": that wait
  // fails at once, and the wait for its end is the one that matters.
  WaitForInputIdle(process.hProcess, INFINITE);
  DWORD code = 0;
  bool ended = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0;
  bool read = ended && GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return read ? (i32)code : -1;
}

void RunCommand(HWND owner, const Text& command, const Text& folder, bool wait) {
  Text program, parameters;
  SplitCommand(command, folder, program, parameters);
  Text path = Unquote(program);
  Text workingFolder = ProgramFolder(path);
  if (wait)
    RunAndWait(CommandLine(path, parameters), workingFolder, SW_SHOWNORMAL);
  else
    ShellOpen(owner, path, parameters, workingFolder);
}

void RunFromTempFolder(HWND owner, TPrivateFolder& folder, const Text& command) {
  if (owner) ShowWindow(owner, SW_MINIMIZE);
  RunCommand(owner, command, folder.Path, true);
  if (owner) ShowWindow(owner, SW_RESTORE);
  LeaveFolder(folder.Path);
  RemovePrivateFolder(folder);
  // Wine lets a finished program hold its working folder for a moment
  // longer; the emptied folder then goes on a second try.
  for (int attempt = 0; attempt < 20 && FolderExists(folder.Path); attempt++) {
    Sleep(100);
    RemoveDirectoryA(folder.Path.c_str());
  }
  // Its name is known now: whatever someone makes under it later is not ours.
  folder.Path.Clear();
}

void ShellOpen(HWND owner, const Text& file, const Text& parameters, const Text& folder) {
  // Where no desktop shell can be asked (no Explorer, a service's session),
  // the setup opens it itself, as it always did.
  if (ChooseStart(false, Settings.ReservedValue) == StartAsUser && ShellOpenAsUser(file, parameters, folder)) return;
  ShellExecuteA(owner, "open", file.c_str(), parameters.Empty() ? nullptr : parameters.c_str(),
                folder.Empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
}
