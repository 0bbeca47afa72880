// Files and folders for the portable core. Paths are 8-bit texts in the system
// code page; the Win32 side passes them to the ANSI API unchanged, the POSIX
// side turns "\" into "/" first.
#pragma once
#include "common/text.h"
#include "common/types.h"

typedef void* FileHandle;  // nullptr = no file

enum SeekOrigin { SeekFromStart, SeekFromCurrent };

// Read access, read sharing, existing files only.
FileHandle FileOpenRead(const char* path);
// Write access, write sharing, always creates (truncates) the file.
FileHandle FileCreateWrite(const char* path);
// Write access, write sharing, existing files only (to set the date).
FileHandle FileOpenWriteExisting(const char* path);
// Write access, no write sharing; fails when anything of that name exists
// (also a link: nothing planted under the name is written through).
FileHandle FileCreateNew(const char* path);
// FileCreateNew, and the file must lie where its text says: its final path
// (every link on the way resolved) is the final path of the first
// trustedLength characters (a folder, which may itself be a link) followed by
// the rest of the text. A file that lies elsewhere (a folder below the trusted
// one is a link, or was swapped for one between a check and the creation) is
// deleted again and nullptr returned. Where the system cannot tell the final
// path of an open file it is FileCreateNew.
FileHandle FileCreateNewBelow(const char* path, i32 trustedLength);
// Deletes the file, or the folder when it is empty, as itself (a link at its
// end goes as a link) and only where its text says below the first
// trustedLength characters, as FileCreateNewBelow checks it; false otherwise.
// For deletions a standard user could redirect: a log or a folder they may
// write to.
bool FileDeleteBelow(const char* path, i32 trustedLength);
// Writes what the system still holds of the file to the disk.
bool FileFlush(FileHandle file);
bool FileClose(FileHandle file);

// Bytes transferred; fewer than asked at the end of the file or on an error.
i32 FileRead(FileHandle file, void* buffer, i32 count);
i32 FileWrite(FileHandle file, const void* buffer, i32 count);
// New position from the start, or -1 when the move failed.
i64 FileSeek(FileHandle file, i64 offset, SeekOrigin origin);
// File size, or -1 when it cannot be read.
i64 FileSize(FileHandle file);
// Sets the last-write time from a DOS date (high half) and time (low half), local time.
bool FileSetDosTime(FileHandle file, u32 dosTime);

// True when a file or folder of this name exists (no wildcards).
bool FileExists(const char* path);
// True when the path itself is a symbolic link or another reparse point (a
// junction): opening through it would lead somewhere else.
bool IsLink(const char* path);
// True when the path names a file (not a folder).
bool IsRegularFile(const char* path);
bool IsFolder(const char* path);
// One CreateDirectory call: the parent must exist.
bool MakeFolder(const char* path);
// Deletes a file; false when it could not be deleted.
bool FileDelete(const char* path);
// Renames a file within its volume; fails when the new name exists.
bool FileRename(const char* from, const char* to);
// Removes a folder that is empty; false otherwise.
bool RemoveEmptyFolder(const char* path);

// The first entry a directory search finds for a path, which may end in a
// pattern with "*" and "?" ("*.*" matches every name, "." and ".." included).
struct FileSearchResult {
  u32 DosTime;  // last write, local time: DOS date high, time low; 0 when it cannot be converted
  u64 Size;
  bool IsFolder;
};
bool FindFirstEntry(const char* pattern, FileSearchResult* result);

// The path made absolute against the current folder, "." and ".." resolved,
// with "\" separators; empty when that fails.
Text FullPathName(const char* path);
