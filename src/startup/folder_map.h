// Lookups in FolderMap: lines "name=folder" that send a file or program to a
// folder of its own instead of the destination folder.
#pragma once
#include "common/text.h"

// The text before the first "=" (or, without one, before the first ";"),
// spaces removed at both ends; empty when the line has neither.
Text FolderMapKey(const Text& line);
// The text after that character (at most 260 characters), spaces removed at
// both ends; the whole line (at most 260 characters) when it has neither.
Text FolderMapValue(const Text& line);

bool HasFolderMapEntry(const Text& name);
// The expanded folder of the first line whose key is the name ("/" read as
// "\"), else the expanded default.
Text ResolveFolder(const Text& name, const Text& defaultFolder);
// The program's name behind its resolved folder and a "\".
Text ProgramInFolder(const Text& program, const Text& defaultFolder);
