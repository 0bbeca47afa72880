// A folder of one's own inside a folder every user can write to. The setup
// and the uninstaller run with administrator rights (or as SYSTEM, whose
// temporary folder is C:\Windows\Temp, open to every user for creating
// files): whatever they run or read from a folder there must sit in a folder
// nobody else could have made, entered or redirected beforehand.
#pragma once
#include <windows.h>

#include "common/text.h"

enum PrivateFolderResult {
  PrivateFolderMade = 0,
  PrivateFolderNoTempFolder,  // the system names no usable temporary folder
  PrivateFolderNoRandom,      // the system's random source is missing or failed
  PrivateFolderNoAccessList,  // the access list could not be built
  PrivateFolderNotMade,       // every name tried was taken, or creating failed
};

struct TPrivateFolder {
  Text Path;  // no trailing backslash
  // The folder held open without delete sharing, so that nobody renames it
  // or puts something else under its name while it is in use; null on
  // Windows 95, 98 and ME, which cannot open folders.
  HANDLE Hold;
};

// Makes a new folder in the system's temporary folder, named prefix and 16
// random hexadecimal digits (the system's random source), in one step that
// fails when anything of that name exists (a folder, a file, a junction):
// another name is tried then. Its access list grants SYSTEM, the
// administrators and the token's owner (the administrators, for an elevated
// process) full control and inherits nothing from the parent. Windows 95, 98
// and ME have no access lists: there only the fresh name counts.
PrivateFolderResult MakePrivateFolder(const char* prefix, TPrivateFolder& folder);

// Lets go of the folder and removes it with everything in it (see
// DeleteTreeWithoutLinks); whatever cannot go stays.
void RemovePrivateFolder(TPrivateFolder& folder);

// Deletes what the folder holds and the folder itself. A junction or symbolic
// link inside is removed as a link: nothing it points to is entered.
void DeleteTreeWithoutLinks(const Text& folder);

// Opens a file for reading, denying everyone else writing, renaming and
// deleting until it is closed (running it is still allowed); null on failure.
HANDLE OpenDenyWrite(const Text& path);

// Makes one folder (its parent must exist) with the access list given in the
// system's text form, inheriting nothing from the parent; false when it exists
// already, or the list or the folder cannot be made. Windows 95, 98 and ME
// make a plain folder.
bool MakeFolderWithAccessList(const Text& path, const char* accessList);
