#include "uninstall/removal_plan.h"

#include "common/path_text.h"
#include "common/text_case.h"
#include "startup/registry_macros.h"
#include "postinstall/path_rules.h"

const char kInstalledProgramsBranch[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

namespace {

bool IsProtected(const Text& path, const TSafetyFolders& safety) {
  if (IsDriveRootPath(path)) return true;
  for (i32 i = 0; i < safety.Protected.Count(); i++)
    if (SamePath(path, safety.Protected[i])) return true;
  return false;
}

bool IsProgramsFolder(const Text& path, const TSafetyFolders& safety) {
  for (i32 i = 0; i < safety.ProgramsFolders.Count(); i++)
    if (SamePath(path, safety.ProgramsFolders[i])) return true;
  return false;
}

// The Programs folder that holds the group folder (or is it), or empty when
// the group lies elsewhere.
Text ProgramsFolderOfGroup(const Text& group, const TSafetyFolders& safety) {
  if (group.Empty()) return Text();
  for (i32 i = 0; i < safety.ProgramsFolders.Count(); i++) {
    const Text& base = safety.ProgramsFolders[i];
    if (SamePath(group, base) || IsBelowFolder(group, base)) return base;
  }
  return Text();
}

// Every path that is a drive root or a protected folder makes the whole log
// refused: no installation creates those, so the log was not written by one.
// A group folder that is a Programs folder itself is what a group without a
// name gives.
bool FindRefusedPath(const TUninstallEntries& log, const TSafetyFolders& safety, Text& refused) {
  for (i32 i = 0; i < log.Files.Count(); i++)
    if (IsProtected(log.Files[i].Path, safety)) return (refused = log.Files[i].Path), true;
  for (i32 i = 0; i < log.Links.Count(); i++)
    if (IsProtected(log.Links[i], safety)) return (refused = log.Links[i]), true;
  if (!log.GroupFolder.Empty() && IsProtected(log.GroupFolder, safety) &&
      !IsProgramsFolder(log.GroupFolder, safety))
    return (refused = log.GroupFolder), true;
  return false;
}

struct PlanScope {
  Text InstallFolder;
  Text Group;          // empty when the log's group is not in a Programs folder
  Text GroupPrograms;  // the Programs folder that holds it
};

// Below the installation folder, or part of the program group: the group
// folder, what lies below it, and the folders between it and its Programs
// folder (created for a nested group name).
bool InScope(const Text& path, const PlanScope& scope) {
  if (IsBelowFolder(path, scope.InstallFolder)) return true;
  if (scope.Group.Empty()) return false;
  if (SamePath(path, scope.Group) || IsBelowFolder(path, scope.Group)) return true;
  return IsBelowFolder(scope.Group, path) && IsBelowFolder(path, scope.GroupPrograms);
}

void Keep(TRemovalPlan& plan, const Text& what, KeepReason reason) { plan.Kept.Add(KeptItem{what, reason}); }

void AddStep(TRemovalPlan& plan, StepKind kind, const Text& path) {
  plan.Steps.Add(RemovalStep{kind, CleanPath(path), RootCurrentUser, Text(), Text()});
}

void PlanShortcuts(const TUninstallEntries& log, const PlanScope& scope, TRemovalPlan& plan) {
  for (i32 i = 0; i < log.Links.Count(); i++) {
    const Text& link = log.Links[i];
    if (!scope.Group.Empty() && IsBelowFolder(link, scope.Group))
      AddStep(plan, StepDeleteShortcut, link);
    else
      Keep(plan, link, KeptOutside);
  }
}

// "<new>" paths deepest first; paths of one depth in the order logged.
void PlanNewPaths(const TUninstallEntries& log, const PlanScope& scope, TRemovalPlan& plan) {
  i32 deepest = 0;
  for (i32 i = 0; i < log.Files.Count(); i++) {
    const LoggedFile& file = log.Files[i];
    if (SamePath(file.Path, scope.InstallFolder)) continue;  // removed last, once empty
    if (file.Mark == MarkExists) Keep(plan, file.Path, KeptExisted);
    if (file.Mark == MarkOverwrite) Keep(plan, file.Path, KeptReplaced);
    if (file.Mark == MarkUnknown) Keep(plan, file.Path, KeptUnknownMark);
    if (file.Mark != MarkUnknown && IsBelowFolder(file.Path, scope.InstallFolder)) plan.Backups.Add(file.Path);
    if (file.Mark != MarkNew) continue;
    if (!InScope(file.Path, scope)) {
      Keep(plan, file.Path, KeptOutside);
      continue;
    }
    i32 depth = PathDepth(CleanPath(file.Path));
    if (depth > deepest) deepest = depth;
  }
  for (i32 depth = deepest; depth > 0; depth--)
    for (i32 i = 0; i < log.Files.Count(); i++) {
      const LoggedFile& file = log.Files[i];
      if (file.Mark != MarkNew || SamePath(file.Path, scope.InstallFolder) || !InScope(file.Path, scope)) continue;
      if (PathDepth(CleanPath(file.Path)) == depth) AddStep(plan, StepRemoveNewPath, file.Path);
    }
}

bool LoggedInFiles(const TUninstallEntries& log, const Text& path) {
  for (i32 i = 0; i < log.Files.Count(); i++)
    if (SamePath(log.Files[i].Path, path)) return true;
  return false;
}

// The group folder when it is a folder of its own in a Programs folder and the
// log does not already say what became of it.
void PlanGroupFolder(const TUninstallEntries& log, const PlanScope& scope, TRemovalPlan& plan) {
  if (log.GroupFolder.Empty()) return;
  if (scope.Group.Empty()) {
    Keep(plan, log.GroupFolder, KeptOutside);
    return;
  }
  if (!SamePath(scope.Group, scope.GroupPrograms) && !LoggedInFiles(log, scope.Group))
    AddStep(plan, StepRemoveGroupFolder, scope.Group);
}

// A key path is usable when it has no empty part: not empty, no "\" at either
// end, no "\\".
bool IsUsableKeyPath(const Text& key) {
  if (key.Empty() || key[0] == '\\' || key.Last() == '\\') return false;
  return key.Find("\\\\") < 0;
}

struct LoggedRegistryEntry {
  RegistryRoot Root;
  Text Key;
  Text ValueName;
  bool HasValue;
};

// "ROOT\key\path\" names a key; "ROOT\key\path\name" a value in it.
bool ParseRegistryEntry(const Text& entry, LoggedRegistryEntry& out) {
  i32 firstSlash = entry.Find('\\');
  if (firstSlash <= 0) return false;
  out.Root = RootKeyFromName(entry.Left(firstSlash));
  Text rest = entry.From(firstSlash + 1);
  i32 lastSlash = rest.FindLast('\\');
  if (lastSlash < 0) return false;
  out.Key = rest.Left(lastSlash);
  out.ValueName = rest.From(lastSlash + 1);
  out.HasValue = !out.ValueName.Empty();
  return IsUsableKeyPath(out.Key);
}

bool SameKey(const RemovalStep& step, RegistryRoot root, const Text& key) {
  return step.Root == root && step.Key.Length() == key.Length() && SameTextIgnoringCase(step.Key, key);
}

// Values first, then each key named (by itself or as a value's key) once,
// deepest first, so that a key's subkeys are gone before it is tried.
void PlanRegistry(const TUninstallEntries& log, TRemovalPlan& plan) {
  ItemList<RemovalStep> keys;
  for (i32 i = 0; i < log.Registry.Count(); i++) {
    LoggedRegistryEntry entry;
    if (!ParseRegistryEntry(log.Registry[i], entry)) {
      Keep(plan, log.Registry[i], KeptBadRegistryEntry);
      continue;
    }
    if (entry.HasValue)
      plan.Steps.Add(RemovalStep{StepDeleteValue, log.Registry[i], entry.Root, entry.Key, entry.ValueName});
    bool known = false;
    for (i32 k = 0; k < keys.Count() && !known; k++) known = SameKey(keys[k], entry.Root, entry.Key);
    if (!known) keys.Add(RemovalStep{StepRemoveKey, log.Registry[i], entry.Root, entry.Key, Text()});
  }
  i32 deepest = 0;
  for (i32 k = 0; k < keys.Count(); k++)
    if (PathDepth(keys[k].Key) > deepest) deepest = PathDepth(keys[k].Key);
  for (i32 depth = deepest; depth >= 0; depth--)
    for (i32 k = 0; k < keys.Count(); k++)
      if (PathDepth(keys[k].Key) == depth) plan.Steps.Add(keys[k]);
}

void PlanUninstallKey(const TUninstallEntries& log, TRemovalPlan& plan) {
  if (log.UninstallKey.Empty()) return;
  if (!IsUsableKeyPath(log.UninstallKey)) {
    Keep(plan, log.UninstallKey, KeptBadRegistryEntry);
    return;
  }
  Text key = Text(kInstalledProgramsBranch) + "\\" + log.UninstallKey;
  plan.Steps.Add(RemovalStep{StepDeleteUninstallKey, Text("HKEY_LOCAL_MACHINE\\") + key, RootLocalMachine, key, Text()});
}

// Root and key of a recorded "ROOT\key\" line.
bool ParseWrittenKey(const Text& line, RegistryRoot& root, Text& key) {
  LoggedRegistryEntry entry;
  if (!ParseRegistryEntry(line, entry) || entry.HasValue) return false;
  root = entry.Root;
  key = entry.Key;
  return true;
}

bool InOrBelowKey(const RemovalStep& step, RegistryRoot root, const Text& key) {
  if (step.Root != root) return false;
  if (SameKey(step, root, key)) return true;
  return step.Key.Length() > key.Length() && step.Key[key.Length()] == '\\' &&
         SameTextIgnoringCase(step.Key.Left(key.Length()), key);
}

bool Recorded(const RemovalStep& step, const TextList& written) {
  for (i32 i = 0; i < written.Count(); i++) {
    RegistryRoot root;
    Text key;
    if (ParseWrittenKey(TrimSpaces(written[i]), root, key) && InOrBelowKey(step, root, key)) return true;
  }
  return false;
}

}  // namespace

void KeepUnwrittenRegistry(const Text& writtenKeys, TRemovalPlan& plan) {
  TextList written;
  written.SetLines(writtenKeys.c_str(), writtenKeys.Length());
  ItemList<RemovalStep> steps;
  for (i32 i = 0; i < plan.Steps.Count(); i++) {
    const RemovalStep& step = plan.Steps[i];
    bool registry = step.Kind == StepDeleteValue || step.Kind == StepRemoveKey;
    if (!registry || Recorded(step, written)) {
      steps.Add(step);
      continue;
    }
    // A value's key step names the same log line: one report for both.
    bool reported = false;
    for (i32 k = 0; k < plan.Kept.Count() && !reported; k++)
      reported = plan.Kept[k].Reason == KeptNotWritten && plan.Kept[k].What == step.Path;
    if (!reported) Keep(plan, step.Path, KeptNotWritten);
  }
  plan.Steps.Clear();
  for (i32 i = 0; i < steps.Count(); i++) plan.Steps.Add(steps[i]);
}

void BuildRemovalPlan(const TUninstallEntries& log, const Text& logPath, const TSafetyFolders& safety,
                      TRemovalPlan& plan) {
  plan.Steps.Clear();
  plan.Kept.Clear();
  plan.Backups.Clear();
  plan.ProductName = log.ProductName;
  if (!log.KnownSectionSeen) {
    plan.Verdict = PlanNotALog;
    return;
  }
  PlanScope scope;
  scope.InstallFolder = ParentFolder(logPath);
  plan.InstallFolder = scope.InstallFolder;
  plan.Verdict = PlanRefused;
  if (!IsAbsolutePath(logPath) || IsProtected(scope.InstallFolder, safety)) {
    plan.RefusedPath = scope.InstallFolder;
    return;
  }
  if (FindRefusedPath(log, safety, plan.RefusedPath)) return;
  plan.Verdict = PlanReady;

  scope.GroupPrograms = ProgramsFolderOfGroup(log.GroupFolder, safety);
  if (!scope.GroupPrograms.Empty()) scope.Group = CleanPath(log.GroupFolder);

  PlanShortcuts(log, scope, plan);
  PlanNewPaths(log, scope, plan);
  PlanGroupFolder(log, scope, plan);
  PlanRegistry(log, plan);
  PlanUninstallKey(log, plan);
  AddStep(plan, StepDeleteLog, logPath);
  AddStep(plan, StepRemoveInstallFolder, scope.InstallFolder);
}
