// The program group: a folder in the start menu's "Programs" folder and a
// shortcut in it for every definition of the GroupName setting.
//
// GroupName without "|" is only a folder name ("Vendor\My Tools" nests).
// With "|": the folder name (one leading "\" dropped), then definitions
// "file name?command" separated by "|". The command is a program with
// optional arguments; a program without a drive lies in the destination
// folder, or in the folder the folder map gives it.
#pragma once
#include "common/text.h"
#include "postinstall/post_install_host.h"

// The group's folder name as written: the text before the first "|" without
// one leading "\", or the whole text when it has no "|".
Text GroupFolderName(const Text& groupName);

// True when the group's folder stays inside the Programs folder: its name,
// after one leading "\" (which only doubles the separator), follows the rules
// of archive entry names: no "..", no rooted or drive names, no device names.
bool IsSafeGroupName(const Text& groupName);

// The shortcut one definition asks for, in the group folder (ending in "\"),
// with programs resolved against the destination folder. False when the
// definition has no "?", which ends the list.
bool ShortcutFromDefinition(const Text& definition, const Text& groupFolder, const Text& destination,
                            TShellLink& link);

// The folder a shortcut starts its program in: the target's folder without
// its final "\", unless that leaves 3 characters or fewer (a drive root).
Text ShortcutWorkingFolder(const Text& target);

// Creates the group folder and its shortcuts, shows the progress in the
// please-wait window and logs the folder and each shortcut in the uninstall
// log. When openFolder is set, the group folder is opened at the end. What
// cannot be made is left out; false when the folder or a shortcut could not
// be written (a name refused as unsafe is left out without failing).
bool CreateProgramGroup(PostInstallHost& host, const Text& groupName, const Text& destination, bool openFolder);
