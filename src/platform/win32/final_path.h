// Where an open file really lies: the system's final path of a handle, with
// every junction and symbolic link on the way resolved. Used to make sure a
// file opened or created by its path text lies where that text says, so that
// a link a user slipped into a writable folder does not lead an elevated
// program elsewhere.
#pragma once
#include <windows.h>

#include "common/text.h"

// The handle's final path, with its drive letter ("C:\..." or "\\server\..."),
// no "\\?\" prefix and no trailing "\"; empty where the system cannot tell
// (Windows before Vista, or a failure).
Text FinalPathOf(HANDLE file);
// The file goes when its last handle closes (opened with DELETE access; a
// read-only one also needs FILE_WRITE_ATTRIBUTES). False where the system
// lacks the call (before Vista) or refuses.
bool MarkForDeletion(HANDLE file);
// The path with every part in its long form, as far as the parts exist; the
// text itself when that fails.
Text LongPathOf(const Text& path);
// The two paths name the same place, letter case ignored, a trailing "\"
// ignored.
bool SameFinalPath(const Text& a, const Text& b);
