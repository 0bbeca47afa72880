#include <windows.h>

#include "uninstall/path_rules.h"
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

StepOutcome DeleteOneFile(const Text& path, Scheduled& scheduled) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return OutcomeAlreadyGone;
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (DeleteFileA(path.c_str())) return OutcomeRemoved;
  DWORD error = GetLastError();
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

StepOutcome RemoveEmptyFolder(const Text& folder, Scheduled& scheduled) {
  DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return OutcomeAlreadyGone;
  if (RemoveDirectoryA(folder.c_str())) return OutcomeRemoved;
  DWORD error = GetLastError();
  if (IsMissing(error)) return OutcomeAlreadyGone;
  if (HoldsOnlyScheduled(folder, scheduled)) return Schedule(folder, true, scheduled);
  return error == ERROR_DIR_NOT_EMPTY ? OutcomeNotEmpty : OutcomeFailed;
}

StepOutcome RemoveNewPath(const Text& path, const TRemovalRun& run, Scheduled& scheduled) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return OutcomeAlreadyGone;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveEmptyFolder(path, scheduled);
  if (SamePath(path, run.OwnProgram)) return OutcomeDeferred;
  return DeleteOneFile(path, scheduled);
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

StepOutcome RunStep(const RemovalStep& step, const TRemovalRun& run, Scheduled& scheduled) {
  switch (step.Kind) {
    case StepDeleteShortcut:
    case StepDeleteLog:
      return DeleteOneFile(step.Path, scheduled);
    case StepRemoveNewPath:
      return RemoveNewPath(step.Path, run, scheduled);
    case StepRemoveGroupFolder:
    case StepRemoveInstallFolder:
      return RemoveEmptyFolder(step.Path, scheduled);
    case StepDeleteValue:
      return DeleteValue(step);
    case StepRemoveKey:
      return DeleteKey(step, false);
    case StepDeleteUninstallKey:
      return DeleteKey(step, true);
  }
  return OutcomeFailed;
}

bool HoldsOwnProgram(const RemovalStep& step, const TRemovalRun& run) {
  bool folderStep = step.Kind == StepRemoveNewPath || step.Kind == StepRemoveInstallFolder;
  return folderStep && !run.OwnProgram.Empty() && IsBelowFolder(run.OwnProgram, step.Path);
}

}  // namespace

void RunRemovalPlan(TRemovalRun& run, RunProgress progress, void* context) {
  const TRemovalPlan& plan = *run.Plan;
  Scheduled scheduled;
  run.Failed = plan.Kept.Count();
  for (i32 i = 0; i < plan.Kept.Count(); i++)
    if (plan.Kept[i].Reason == KeptExisted || plan.Kept[i].Reason == KeptReplaced) run.Failed--;
  run.RestartNeeded = false;
  for (i32 i = 0; i < plan.Steps.Count(); i++) {
    const RemovalStep& step = plan.Steps[i];
    if (progress) progress(i, plan.Steps.Count(), step, context);
    StepOutcome outcome = RunStep(step, run, scheduled);
    if (outcome == OutcomeNotEmpty && HoldsOwnProgram(step, run)) outcome = OutcomeDeferred;
    run.Outcomes[i] = outcome;
    if (outcome == OutcomeFailed) run.Failed++;
    if (outcome == OutcomeScheduled) run.RestartNeeded = true;
  }
  if (progress) progress(plan.Steps.Count(), plan.Steps.Count(), plan.Steps[plan.Steps.Count() - 1], context);
}

void DeferredFolders(const TRemovalRun& run, TextList& folders) {
  for (i32 i = 0; i < run.Plan->Steps.Count(); i++)
    if (run.Outcomes[i] == OutcomeDeferred && HoldsOwnProgram(run.Plan->Steps[i], run))
      folders.Add(run.Plan->Steps[i].Path);
}
