#include <windows.h>

#include "common/text.h"
#include "extract/entry_names.h"
#include "platform/win32/final_path.h"
#include "postinstall/path_rules.h"
#include "uninstall/win32/delete_at_restart.h"
#include "uninstall/win32/uninstall_win32.h"

namespace {

HKEY RootHandle(RegistryRoot root) {
  switch (root) {
    case RootClassesRoot: return HKEY_CLASSES_ROOT;
    case RootLocalMachine: return HKEY_LOCAL_MACHINE;
    case RootUsers: return HKEY_USERS;
    case RootCurrentConfig: return HKEY_CURRENT_CONFIG;
    case RootDynData: return (HKEY)(ULONG_PTR)0x80000006;
    case RootCurrentUser: break;
  }
  return HKEY_CURRENT_USER;
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool IsInUse(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// Paths scheduled for removal at the next restart in this run.
struct Scheduled {
  TextList Paths;
  bool Contains(const Text& path) const {
    for (i32 i = 0; i < Paths.Count(); i++)
      if (SamePath(Paths[i], path)) return true;
    return false;
  }
};

StepOutcome Schedule(const Text& path, bool isFolder, Scheduled& scheduled) {
  if (!ScheduleDelete(path, isFolder)) return OutcomeFailed;
  scheduled.Paths.Add(path);
  return OutcomeScheduled;
}

// The log is a file a standard user may edit, and the folders it names may
// hold junctions and symbolic links that user made: a path is opened as
// itself (a link at its end is not followed), must lie where its text says
// (the system's final path of the handle, with any link in the folders above
// it resolved, is the same path) and is deleted through that handle. Windows
// before Vista lacks the two functions: there paths are checked and deleted
// as text.
// (platform/win32/final_path.h).
struct THandleApi {
  bool ByHandle;  // false: paths are checked and deleted as text
};

THandleApi HandleApi() {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  THandleApi api = {GetProcAddress(kernel, "GetFinalPathNameByHandleA") != nullptr &&
                    GetProcAddress(kernel, "SetFileInformationByHandle") != nullptr};
  return api;
}

// What a file-system step works on: the path opened as itself.
struct TOpenedPath {
  HANDLE Handle;    // null: not opened (see Error), or no handle functions
  DWORD Error;      // why it could not be opened
  DWORD Attributes;
  bool Elsewhere;   // it resolves to another place than its text names
};

TOpenedPath OpenAsItself(const THandleApi& api, const Text& path) {
  TOpenedPath opened = {nullptr, 0, GetFileAttributesA(path.c_str()), false};
  if (opened.Attributes == INVALID_FILE_ATTRIBUTES) {
    opened.Error = GetLastError();
    return opened;
  }
  if (!api.ByHandle) return opened;
  HANDLE file = CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    opened.Error = GetLastError();
    return opened;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(file, &information)) opened.Attributes = information.dwFileAttributes;
  opened.Handle = file;
  opened.Elsewhere = !SamePath(FinalPathOf(file), LongPathOf(path));
  return opened;
}

void CloseOpened(TOpenedPath& opened) {
  if (opened.Handle) CloseHandle(opened.Handle);
  opened.Handle = nullptr;
}

// Deletes what the handle holds (when the handle closes); false with the
// system's error as the last error.
bool DeleteThrough(const THandleApi& api, TOpenedPath& opened, const Text& path) {
  bool isFolder = (opened.Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  bool link = (opened.Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (!opened.Handle) {
    if (!isFolder && !link && (opened.Attributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesA(path.c_str(), opened.Attributes & ~FILE_ATTRIBUTE_READONLY);
    return isFolder ? RemoveDirectoryA(path.c_str()) != 0 : DeleteFileA(path.c_str()) != 0;
  }
  return MarkForDeletion(opened.Handle);
}

StepOutcome DeleteOneFile(const THandleApi& api, const Text& path, Scheduled& scheduled) {
  TOpenedPath opened = OpenAsItself(api, path);
  if (opened.Attributes == INVALID_FILE_ATTRIBUTES || IsMissing(opened.Error)) return OutcomeAlreadyGone;
  if (opened.Elsewhere) {
    CloseOpened(opened);
    return OutcomeElsewhere;
  }
  if (opened.Error == 0 && DeleteThrough(api, opened, path)) {
    CloseOpened(opened);
    return OutcomeRemoved;
  }
  DWORD error = opened.Error ? opened.Error : GetLastError();
  CloseOpened(opened);
  if (IsMissing(error)) return OutcomeAlreadyGone;
  if (IsInUse(error)) return Schedule(path, false, scheduled);
  return OutcomeFailed;
}

// True when everything left in the folder goes at the next restart anyway.
bool HoldsOnlyScheduled(const Text& folder, const Scheduled& scheduled) {
  WIN32_FIND_DATAA found;
  Text pattern = folder + "\\*";
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool onlyScheduled = true;
  do {
    Text name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (!scheduled.Contains(folder + "\\" + name)) onlyScheduled = false;
  } while (onlyScheduled && FindNextFileA(search, &found));
  FindClose(search);
  return onlyScheduled;
}

// A junction or symbolic link in the folder's place is removed as a link.
StepOutcome RemoveEmptyFolder(const THandleApi& api, const Text& folder, Scheduled& scheduled) {
  TOpenedPath opened = OpenAsItself(api, folder);
  if (opened.Attributes == INVALID_FILE_ATTRIBUTES || IsMissing(opened.Error)) return OutcomeAlreadyGone;
  if (opened.Elsewhere) {
    CloseOpened(opened);
    return OutcomeElsewhere;
  }
  bool removed = opened.Error == 0 && DeleteThrough(api, opened, folder);
  DWORD error = removed ? 0 : opened.Error ? opened.Error : GetLastError();
  CloseOpened(opened);
  if (removed) return OutcomeRemoved;
  if (IsMissing(error)) return OutcomeAlreadyGone;
  if (HoldsOnlyScheduled(folder, scheduled)) return Schedule(folder, true, scheduled);
  return error == ERROR_DIR_NOT_EMPTY ? OutcomeNotEmpty : OutcomeFailed;
}

StepOutcome RemoveNewPath(const THandleApi& api, const Text& path, const TRemovalRun& run, Scheduled& scheduled) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return OutcomeAlreadyGone;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveEmptyFolder(api, path, scheduled);
  if (SamePath(path, run.OwnProgram)) return OutcomeDeferred;
  return DeleteOneFile(api, path, scheduled);
}

StepOutcome DeleteValue(const RemovalStep& step) {
  HKEY key;
  LONG opened = RegOpenKeyExA(RootHandle(step.Root), step.Key.c_str(), 0, KEY_SET_VALUE, &key);
  if (opened != ERROR_SUCCESS) return IsMissing((DWORD)opened) ? OutcomeAlreadyGone : OutcomeFailed;
  LONG deleted = RegDeleteValueA(key, step.ValueName.c_str());
  RegCloseKey(key);
  if (deleted == ERROR_SUCCESS) return OutcomeRemoved;
  return IsMissing((DWORD)deleted) ? OutcomeAlreadyGone : OutcomeFailed;
}

// A key goes only when it holds no subkey, and, unless its values go with it,
// no value either.
StepOutcome DeleteKey(const RemovalStep& step, bool withValues) {
  HKEY key;
  LONG opened = RegOpenKeyExA(RootHandle(step.Root), step.Key.c_str(), 0, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, &key);
  if (opened != ERROR_SUCCESS) return IsMissing((DWORD)opened) ? OutcomeAlreadyGone : OutcomeFailed;
  DWORD subkeys = 0, values = 0;
  LONG queried = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                  nullptr, nullptr, nullptr);
  RegCloseKey(key);
  if (queried != ERROR_SUCCESS) return OutcomeFailed;
  if (subkeys > 0 || (!withValues && values > 0)) return OutcomeNotEmpty;
  LONG deleted = RegDeleteKeyA(RootHandle(step.Root), step.Key.c_str());
  if (deleted == ERROR_SUCCESS) return OutcomeRemoved;
  return IsMissing((DWORD)deleted) ? OutcomeAlreadyGone : OutcomeFailed;
}

StepOutcome RunStep(const THandleApi& api, const RemovalStep& step, const TRemovalRun& run, Scheduled& scheduled) {
  switch (step.Kind) {
    case StepDeleteShortcut:
    case StepDeleteLog:
      return DeleteOneFile(api, step.Path, scheduled);
    case StepRemoveNewPath:
      return RemoveNewPath(api, step.Path, run, scheduled);
    case StepRemoveGroupFolder:
    case StepRemoveInstallFolder:
      return RemoveEmptyFolder(api, step.Path, scheduled);
    case StepDeleteValue:
      return DeleteValue(step);
    case StepRemoveKey:
      return DeleteKey(step, false);
    case StepDeleteUninstallKey:
      return DeleteKey(step, true);
  }
  return OutcomeFailed;
}

// A run of the package cut short left the old version as NAME.qxold: it takes
// its name back (the interrupted run's new version gives way), so that what
// the uninstaller keeps is what was there before; a NAME.qxnew goes. Each is
// opened as itself and must lie where its name says; anything else stays.
void PutBackupBack(const THandleApi& api, const Text& path, Scheduled& scheduled) {
  Text fresh = path + kNewFileSuffix;
  if (GetFileAttributesA(fresh.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteOneFile(api, fresh, scheduled);
  Text backup = path + kBackupSuffix;
  TOpenedPath old = OpenAsItself(api, backup);
  bool usable = old.Attributes != INVALID_FILE_ATTRIBUTES && old.Error == 0 && !old.Elsewhere &&
                !(old.Attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  CloseOpened(old);
  if (!usable) return;
  TOpenedPath current = OpenAsItself(api, path);
  if (current.Attributes != INVALID_FILE_ATTRIBUTES && !IsMissing(current.Error)) {
    bool gone = current.Error == 0 && !current.Elsewhere &&
                !(current.Attributes & FILE_ATTRIBUTE_DIRECTORY) && DeleteThrough(api, current, path);
    CloseOpened(current);
    if (!gone) return;
  } else {
    CloseOpened(current);
  }
  MoveFileExA(backup.c_str(), path.c_str(), 0);
}

bool HoldsOwnProgram(const RemovalStep& step, const TRemovalRun& run) {
  bool folderStep = step.Kind == StepRemoveNewPath || step.Kind == StepRemoveInstallFolder;
  return folderStep && !run.OwnProgram.Empty() && IsBelowFolder(run.OwnProgram, step.Path);
}

}  // namespace

void RunRemovalPlan(TRemovalRun& run, RunProgress progress, void* context) {
  const TRemovalPlan& plan = *run.Plan;
  Scheduled scheduled;
  THandleApi api = HandleApi();
  run.Failed = plan.Kept.Count();
  for (i32 i = 0; i < plan.Kept.Count(); i++)
    if (plan.Kept[i].Reason == KeptExisted || plan.Kept[i].Reason == KeptReplaced) run.Failed--;
  run.RestartNeeded = false;
  for (i32 i = 0; i < plan.Backups.Count(); i++) PutBackupBack(api, plan.Backups[i], scheduled);
  for (i32 i = 0; i < plan.Steps.Count(); i++) {
    const RemovalStep& step = plan.Steps[i];
    if (progress) progress(i, plan.Steps.Count(), step, context);
    StepOutcome outcome = RunStep(api, step, run, scheduled);
    if (outcome == OutcomeNotEmpty && HoldsOwnProgram(step, run)) outcome = OutcomeDeferred;
    run.Outcomes[i] = outcome;
    if (outcome == OutcomeFailed || outcome == OutcomeElsewhere) run.Failed++;
    if (outcome == OutcomeScheduled) run.RestartNeeded = true;
  }
  if (progress) progress(plan.Steps.Count(), plan.Steps.Count(), plan.Steps[plan.Steps.Count() - 1], context);
}

void DeferredFolders(const TRemovalRun& run, TextList& folders) {
  for (i32 i = 0; i < run.Plan->Steps.Count(); i++)
    if (run.Outcomes[i] == OutcomeDeferred && HoldsOwnProgram(run.Plan->Steps[i], run))
      folders.Add(run.Plan->Steps[i].Path);
}
