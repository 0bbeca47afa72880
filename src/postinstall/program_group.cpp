#include "postinstall/program_group.h"

#include "common/message_format.h"
#include "common/path_text.h"
#include "common/resource_ids.h"
#include "extract/entry_names.h"
#include "platform/file_helpers.h"
#include "postinstall/run_after.h"
#include "postinstall/uninstall_log.h"
#include "startup/command_text.h"
#include "startup/folder_map.h"
#include "startup/macros.h"

namespace {

// The status line shows this much of a shortcut's command.
const i32 kStatusCommandLength = 51;

Text WithoutLeadingBackslash(const Text& text) { return !text.Empty() && text[0] == '\\' ? text.From(1) : text; }

void LogGroup(const Text& key, const Text& value) {
  if (UninstallLogEnabled && UninstallLog) UninstallLog->WriteString("Group", key, value);
}

// A program with a drive ("C:...") or on a network share ("\\server\...")
// is used as it stands; anything else is a name in its installation folder.
bool HasDriveOrServer(const Text& program) {
  if (program.Length() < 2) return false;
  return program[1] == ':' || (program[0] == '\\' && program[1] == '\\');
}

// Creates the shortcuts of the definitions, which start at `start` of the
// group name (after its first "|"); false when a definition without "?"
// ended the list early. allMade turns false when a shortcut could not be
// written.
bool CreateShortcuts(PostInstallHost& host, const Text& groupName, i32 start, const Text& groupFolder,
                     const Text& destination, bool& allMade) {
  for (i32 n = 1; start < groupName.Length(); n++) {
    i32 bar = groupName.Find('|', start);
    i32 end = bar < 0 ? groupName.Length() : bar;
    Text definition = groupName.Mid(start, end - start);
    i32 question = definition.Find('?');
    if (question < 0) return false;
    host.ShowStatus(kStrCreatingShortcut, definition.Mid(question + 1, kStatusCommandLength));
    TShellLink link;
    // A shortcut name that would climb out of the group is left out; the
    // numbering of the log's "Link n" keys still counts it.
    if (ShortcutFromDefinition(definition, groupFolder, destination, link)) {
      if (!host.CreateShellLink(link)) allMade = false;
      LogGroup(FormatNumber("Link %d", n), link.LinkFile);
    }
    if (bar < 0) break;
    start = bar + 1;
  }
  return true;
}

}  // namespace

Text GroupFolderName(const Text& groupName) {
  i32 bar = groupName.Find('|');
  if (bar < 0) return groupName;
  return WithoutLeadingBackslash(groupName.Left(bar));
}

bool IsSafeGroupName(const Text& groupName) {
  i32 bar = groupName.Find('|');
  return IsSafeEntryName(WithoutLeadingBackslash(bar < 0 ? groupName : groupName.Left(bar)));
}

bool ShortcutFromDefinition(const Text& definition, const Text& groupFolder, const Text& destination,
                            TShellLink& link) {
  i32 question = definition.Find('?');
  if (question < 0) return false;
  Text fileName = NameWithoutFolders(definition.Left(question));
  if (!IsSafeEntryName(fileName)) return false;

  Text command = ExpandMacros(definition.From(question + 1), destination);
  Text arguments = ExpandMacros(CommandParameters(command), destination);
  Text program = ExpandMacros(CommandProgram(command), destination);
  if (!HasDriveOrServer(program)) program = ProgramInFolder(program, destination);

  link.LinkFile = groupFolder + fileName;
  link.Target = program;
  link.WorkingFolder = ShortcutWorkingFolder(program);
  link.Description = program;
  link.Arguments = arguments;
  return true;
}

Text ShortcutWorkingFolder(const Text& target) {
  Text folder = target.Left(FolderPartLength(target));
  if (folder.Length() > 3 && folder.Last() == '\\') folder.Resize(folder.Length() - 1);
  return folder;
}

bool CreateProgramGroup(PostInstallHost& host, const Text& groupName, const Text& destination, bool openFolder) {
  if (groupName.Empty()) return true;
  Text base = AddBackslash(host.ProgramsFolder());
  if (base.Empty()) return false;
  if (!IsSafeGroupName(groupName)) return true;
  Text folderName = GroupFolderName(groupName);

  host.ShowStatus(kStrCreatingGroup, folderName);
  i32 bar = groupName.Find('|');
  // Only the group with shortcuts logs its folder with the final "\".
  Text groupFolder = bar < 0 ? base + groupName : AddBackslash(base + folderName);
  ForceFolder(groupFolder, ActiveUninstallLog());
  LogGroup("Name", groupFolder);
  Text folder = NormalizeFolder(groupFolder);
  bool allMade = FolderExists(folder);
  if (bar >= 0 && CreateShortcuts(host, groupName, bar + 1, groupFolder, AddBackslash(destination), allMade))
    host.ShowStatus(kStrDone, kNoArgument);

  if (openFolder && FolderExists(folder)) host.OpenFolder(folder);
  return allMade;
}
