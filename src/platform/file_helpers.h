// File-system helpers over the platform's file seam. Paths use "\" as the
// separator; failures give false or 0, never an error.
#pragma once
#include "common/path_record.h"
#include "common/text.h"
#include "common/types.h"

// A drive root ("C:\", "C:", "\\server\share"); a path starting with "." or a
// single "\" is first made absolute.
bool IsDriveRoot(const Text& path);
// A drive root, or a file or folder a directory search finds; a path ending in
// "\" is searched as "path\*.*", so an existing empty folder counts.
bool PathExists(const char* path);
// Quotes and one trailing "\" removed, the attributes say folder.
bool FolderExists(const Text& path);
// Creates the folder and its missing parents, outermost first, and notes each
// one in the record (when there is one) before creating it.
void ForceFolder(const Text& path, PathRecord* record);
// True when a folder between the first baseLength characters of the path and
// its end (and, for a folder, the path itself) is a link: a junction a user
// planted in a writable installation folder, or a symbolic link, would lead
// a write or a deletion somewhere else.
bool PassesThroughLink(const Text& path, i32 baseLength, bool isFolder);
// The last write of the first match, as DOS date (high) and time (low) in
// local time, and its size (low 32 bits). 0, with size untouched, when nothing
// matches.
u32 FileDosTimeAndSize(const Text& path, u32& size);
