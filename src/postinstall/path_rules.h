// Comparing the paths a log names with the folders the uninstaller may touch.
// Letter case is ignored the way Windows ignores it (ANSI upper case).
#pragma once
#include "common/text.h"
#include "common/types.h"

// "/" read as "\", one trailing "\" dropped, except after a drive ("C:\").
Text CleanPath(const Text& path);
// "C:\..." or "\\server\share\...".
bool IsAbsolutePath(const Text& path);
// "C:", "C:\", "\\server\share" (with or without a trailing "\").
bool IsDriveRootPath(const Text& path);
bool SamePath(const Text& a, const Text& b);
// True when path lies below folder (not the folder itself) and the part after
// it is a plain relative name: no "..", no ":", no device names.
bool IsBelowFolder(const Text& path, const Text& folder);
// The number of "\" in a cleaned path: a path deeper in the tree counts more.
i32 PathDepth(const Text& path);
// The folder part of a path, without its trailing "\" (a drive root keeps it).
Text ParentFolder(const Text& path);
