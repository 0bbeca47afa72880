// The uninstaller's run: read the log, plan, ask once, remove, report. An
// uninstaller that lies in the folder it removes works from a copy of itself
// in a private folder (platform/win32/private_folder.h), so that its own file
// and folder can go too.
#include <windows.h>
#include <commctrl.h>
#include <stdlib.h>

#include "common/language.h"
#include "common/message_format.h"
#include "common/path_text.h"
#include "common/text_case.h"
#include "common/written_keys.h"
#include "platform/file_io.h"
#include "platform/win32/private_folder.h"
#include "platform/win32/ui_text.h"
#include "postinstall/replace_at_restart.h"
#include "startup/command_line.h"
#include "startup/win32/dll_safety.h"
#include "uninstall/exit_codes.h"
#include "postinstall/path_rules.h"
#include "uninstall/resources/uninstall_ids.h"
#include "uninstall/win32/delete_at_restart.h"
#include "uninstall/win32/uninstall_win32.h"

namespace {

const char kLogName[] = "!sfxunst.ini";
// Switches between the uninstaller and its copy; not for users.
const char kWorkSwitch[] = "/QXWORK";
const char kCleanSwitch[] = "/QXCLEAN";
// The start of the private folder's name that holds the copy.
const char kCopyFolderPrefix[] = "qxun";

bool AutoMode;

Text ModulePath() {
  char path[MAX_PATH + 1] = {0};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return Text(path, n <= MAX_PATH ? (i32)n : 0);
}

// The working folder of every run: one that is never removed and that no
// user can write to (the current folder is searched for DLLs where Windows
// has no means to prevent it).
Text SystemFolder() {
  char path[MAX_PATH + 1] = {0};
  UINT n = GetSystemDirectoryA(path, MAX_PATH);
  return Text(path, n <= MAX_PATH ? (i32)n : 0);
}

bool IsParam(const char* param, const char* name) { return lstrcmpiA(param, name) == 0; }

bool IsSwitchText(const char* param) {
  if (param[0] == '/' || param[0] == '-') return true;
  return IsParam(param, "AUTO");
}

// The first parameter from `from` on that is no switch, made absolute; else
// the log beside the program.
Text LogPathFrom(const TCommandLine& cmd, i32 from, const Text& program) {
  for (i32 i = from; i <= cmd.Count; i++)
    if (!IsSwitchText(cmd.Params[i])) return FullPathName(cmd.Params[i]);
  return AddBackslash(ParentFolder(program)) + kLogName;
}

Text ReadLog(const Text& path, bool& found) {
  Text content;
  FileHandle file = FileOpenRead(path.c_str());
  found = file != nullptr;
  if (!file) return content;
  i64 size = FileSize(file);
  if (size > 0 && size < 0x4000000 && content.Resize((i32)size)) content.Resize(FileRead(file, content.Data(), (i32)size));
  FileClose(file);
  return content;
}

// The record of the registry keys the installation writes, from its
// installed-programs entry; empty without one.
Text WrittenKeys(const TRemovalPlan& plan) {
  Text keys;
  for (i32 i = 0; i < plan.Steps.Count(); i++) {
    const RemovalStep& step = plan.Steps[i];
    if (step.Kind != StepDeleteUninstallKey) continue;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, step.Key.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) break;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, kWrittenKeysValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size > 0 && size < 0x100000 && keys.Resize((i32)size) &&
        RegQueryValueExA(key, kWrittenKeysValue, nullptr, &type, (BYTE*)keys.Data(), &size) == ERROR_SUCCESS)
      keys = Text(keys.c_str());  // up to its terminating NUL
    else
      keys.Clear();
    RegCloseKey(key);
    break;
  }
  return keys;
}

bool StartProcess(const Text& program, const Text& commandLine, const Text& folder, PROCESS_INFORMATION& process) {
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  Text line = commandLine;
  return CreateProcessA(program.c_str(), line.Data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.Empty() ? nullptr : folder.c_str(), &startup, &process) != 0;
}

Text Quoted(const Text& text) { return Text("\"") + text + "\""; }

// Copies the program into a private folder, runs the removal there and hands
// back its exit code; -1 when the copy cannot run (the uninstaller then works
// in place and its own file goes at the next restart). The copy is held open
// without write sharing until it runs: what starts is what was copied.
i32 RunFromPrivateCopy(const Text& program, const Text& logPath) {
  TPrivateFolder folder;
  if (MakePrivateFolder(kCopyFolderPrefix, folder) != PrivateFolderMade) return -1;
  Text copy = folder.Path + "\\uninstall.exe";
  HANDLE pinned = CopyFileA(program.c_str(), copy.c_str(), TRUE) ? OpenDenyWrite(copy) : nullptr;
  Text line = Quoted(copy) + " " + kWorkSwitch + " " + FormatNumber("%d", (i32)GetCurrentProcessId()) + " " +
              Quoted(program) + (AutoMode ? " /AUTO " : " ") + Quoted(logPath);
  PROCESS_INFORMATION process;
  bool started = pinned && StartProcess(copy, line, folder.Path, process);
  if (pinned) CloseHandle(pinned);
  if (!started) {
    RemovePrivateFolder(folder);
    return -1;
  }
  // The copy's second run outlives this process and removes the folder's
  // contents at the next restart: the folder is let go, not removed.
  CloseHandle(folder.Hold);
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = kUninstallIncomplete;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return (i32)code;
}

// After the removal: a second run of the copy waits for the uninstaller to
// end, deletes its file and the folders that held it.
void StartCleanup(const Text& parentPid, const Text& program, const TextList& folders) {
  Text self = ModulePath();
  Text line = Quoted(self) + " " + kCleanSwitch + " " + parentPid + " " + Quoted(program);
  for (i32 i = 0; i < folders.Count(); i++) line += Text(" ") + Quoted(folders[i]);
  PROCESS_INFORMATION process;
  if (!StartProcess(self, line, SystemFolder(), process)) return;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

int RunCleanup(const TCommandLine& cmd) {
  if (cmd.Count < 3) return kUninstallIncomplete;
  HANDLE parent = OpenProcess(SYNCHRONIZE, FALSE, (DWORD)atoi(cmd.Params[2]));
  if (parent) {
    WaitForSingleObject(parent, 60000);
    CloseHandle(parent);
  }
  const char* program = cmd.Params[3];
  for (i32 tries = 0; tries < 100; tries++) {
    if (DeleteFileA(program) || GetFileAttributesA(program) == INVALID_FILE_ATTRIBUTES) break;
    Sleep(100);
  }
  for (i32 i = 4; i <= cmd.Count; i++) RemoveDirectoryA(cmd.Params[i]);
  // The copy cannot delete its running self: it and its private folder go at
  // the next restart, in this order.
  Text self = ModulePath();
  ScheduleDelete(self, false);
  Text folder = ParentFolder(self);
  if (StartsWithIgnoringCase(folder.From(folder.FindLast('\\') + 1), kCopyFolderPrefix)) ScheduleDelete(folder, true);
  return kUninstallDone;
}

bool ProgramWasDeferred(const TRemovalRun& run) {
  for (i32 i = 0; i < run.Plan->Steps.Count(); i++)
    if (run.Outcomes[i] == OutcomeDeferred && SamePath(run.Plan->Steps[i].Path, run.OwnProgram)) return true;
  return false;
}

// A refused or unreadable log: said once (unless silent), nothing removed.
int Refuse(u32 textId, const Text& a, const Text& b) {
  if (!AutoMode) ShowMessage(textId, a, b, true);
  return kUninstallRefused;
}

int Uninstall(const TCommandLine& cmd) {
  bool isCopy = cmd.Count >= 3 && IsParam(cmd.Params[1], kWorkSwitch);
  AutoMode = FindSwitch("AUTO", cmd);
  Text program = isCopy ? Text(cmd.Params[3]) : ModulePath();
  Text logPath = LogPathFrom(cmd, isCopy ? 4 : 1, program);

  bool found = false;
  Text content = ReadLog(logPath, found);
  if (!found) return Refuse(IDS_UN_NO_LOG, logPath, Text());
  TUninstallEntries entries;
  ReadUninstallEntries(content.c_str(), content.Length(), entries);
  UseLoggedLanguage(entries.Language, entries.CodePage);
  TSafetyFolders safety;
  GatherSafetyFolders(safety);
  TRemovalPlan plan;
  BuildRemovalPlan(entries, logPath, safety, plan);
  KeepUnwrittenRegistry(WrittenKeys(plan), plan);
  if (plan.Verdict == PlanNotALog) return Refuse(IDS_UN_NOT_A_LOG, logPath, Text());
  if (plan.Verdict == PlanRefused) return Refuse(IDS_UN_REFUSED, logPath, plan.RefusedPath);

  if (!isCopy) {
    if (!AutoMode && !ConfirmRemoval(plan.ProductName)) return kUninstallCancelled;
    if (IsBelowFolder(program, plan.InstallFolder)) {
      i32 code = RunFromPrivateCopy(program, logPath);
      if (code >= 0) return code;
    }
  }

  TRemovalRun run = {&plan, program, (StepOutcome*)calloc((size_t)plan.Steps.Count() + 1, sizeof(StepOutcome)), 0,
                     false};
  if (!run.Outcomes) return kUninstallIncomplete;
  SetCurrentDirectoryA(SystemFolder().c_str());  // a current folder cannot be removed
  if (AutoMode)
    RunRemovalPlan(run, nullptr, nullptr);
  else
    RunWithProgressDialog(run);

  TextList folders;
  DeferredFolders(run, folders);
  if (isCopy) {
    StartCleanup(cmd.Params[2], program, folders);
  } else if (ProgramWasDeferred(run)) {
    ScheduleDelete(program, false);
    for (i32 i = 0; i < folders.Count(); i++) ScheduleDelete(folders[i], true);
  }
  if (!AutoMode) ShowReport(run);
  int code = run.Failed > 0 ? kUninstallIncomplete : run.RestartNeeded ? kUninstallRestartNeeded : kUninstallDone;
  free(run.Outcomes);
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearchToSystem();
  PreloadSystemDlls();
  ChooseUiLanguage(kLanguageAuto);  // until the log names the installation's
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  TCommandLine cmd;
  if (!SplitCommandLine(GetCommandLineA(), cmd)) return kUninstallIncomplete;
  int code = cmd.Count >= 3 && IsParam(cmd.Params[1], kCleanSwitch) ? RunCleanup(cmd) : Uninstall(cmd);
  FreeCommandLine(cmd);
  return code;
}
