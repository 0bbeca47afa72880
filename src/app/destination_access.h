// The access list of an installation folder the setup creates. A new folder
// inherits its parent's list: below Program Files or the Windows folder only
// the administrators may change it, but a folder of its own on a drive
// (C:\Tools\App) or in ProgramData inherits a list that lets every user create
// and change files there, and so replace a program or plant a DLL that the
// next administrator (or the uninstaller) runs.
#pragma once
#include "common/text.h"
#include "common/text_list.h"

// Program Files' own access list: SYSTEM and the administrators change, the
// users read and run, a file's creator has full control of it.
extern const char kProgramsAccessList[];

// True when the folder needs that list of its own: it lies neither in nor
// below one of the inheriting folders (Program Files, the Windows folder,
// where the inherited list is right already, and the user's own profile,
// which is the user's anyway).
bool NeedsOwnAccessList(const Text& folder, const TextList& inheritingFolders);

// The first folder of the path (itself or one of its parents) that does not
// exist, the one whose access list every other missing folder below will
// inherit; empty when the whole path exists.
Text OutermostMissingFolder(const Text& path);
