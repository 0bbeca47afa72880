// What an uninstallation removes, in which order, and what it leaves, worked
// out from the log before anything is touched. The log is a file anyone can
// edit, so every path it names is checked against the folders this
// installation may have created things in.
#pragma once
#include "common/text.h"
#include "common/text_list.h"
#include "platform/system_lookups.h"
#include "uninstall/item_list.h"
#include "uninstall/log_reader.h"

// Where the installed-programs entries live, below HKEY_LOCAL_MACHINE.
extern const char kInstalledProgramsBranch[];

struct TSafetyFolders {
  // Folders that are never removed and never taken as an installation folder:
  // the Windows and system folders, Program Files, Common Files, the shell
  // folders. Drive roots are always refused.
  TextList Protected;
  // The start-menu "Programs" folders a program group may lie in.
  TextList ProgramsFolders;
};

enum StepKind {
  StepDeleteShortcut,       // Path: a shortcut of the program group
  StepRemoveNewPath,        // Path: a file, or a folder once it is empty
  StepRemoveGroupFolder,    // Path, once empty
  StepDeleteValue,          // Root, Key, ValueName
  StepRemoveKey,            // Root, Key, once it has neither values nor subkeys
  StepDeleteUninstallKey,   // Root, Key: with its values, unless it has subkeys
  StepDeleteLog,            // Path
  StepRemoveInstallFolder,  // Path, once empty
};

struct RemovalStep {
  StepKind Kind;
  Text Path;  // for registry steps: the entry as the log names it, for messages
  RegistryRoot Root;
  Text Key;
  Text ValueName;
};

enum KeepReason {
  KeptExisted,           // "<exists>": it was there before the installation
  KeptReplaced,          // "<overwrite>": the old content cannot be brought back
  KeptUnknownMark,       // a mark this uninstaller does not know
  KeptOutside,           // outside the installation folder and the program group
  KeptBadRegistryEntry,  // no usable root and key path
  KeptNotWritten,        // a registry entry outside the keys the installation recorded
};

struct KeptItem {
  Text What;
  KeepReason Reason;
};

enum PlanVerdict {
  PlanReady,
  PlanNotALog,  // no section of an uninstall log in the text
  PlanRefused,  // the log names a drive root or a protected folder: nothing is removed
};

struct TRemovalPlan {
  PlanVerdict Verdict = PlanNotALog;
  Text RefusedPath;  // what made the log refused
  Text ProductName;
  Text InstallFolder;
  ItemList<RemovalStep> Steps;
  ItemList<KeptItem> Kept;
  // The logged files below the installation folder, of every mark: a run of
  // the package cut short (a power cut) may have left the old version beside
  // one as NAME.qxold, which is put back first, and a NAME.qxnew, deleted.
  TextList Backups;
};

// Order: the shortcuts; the files and folders marked "<new>", deepest first
// (so a folder comes after everything below it); the group folder; the
// registry values; the registry keys, deepest first; the installed-programs
// entry; the log; the installation folder (the log's folder) once empty.
// logPath must be absolute; the installation folder is its folder.
void BuildRemovalPlan(const TUninstallEntries& log, const Text& logPath, const TSafetyFolders& safety,
                      TRemovalPlan& plan);

// Keeps every registry value and key step (not the installed-programs entry)
// that lies neither in nor below one of the keys the installation recorded in
// its installed-programs entry (writtenKeys: "ROOT\key\" lines, see
// common/written_keys.h); without a record, all of them. The log is a file a
// standard user may edit; the record lies where only administrators write.
void KeepUnwrittenRegistry(const Text& writtenKeys, TRemovalPlan& plan);
