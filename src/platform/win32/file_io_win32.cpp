/*
 * Wraps the Win32 file calls behind FileHandle, which is null on failure. FileCreateNewBelow and
 * FileDeleteBelow also use LiesBelow and the resolved paths from final_path to check that the item
 * they opened sits under the trusted folder prefix of its path. When it does not, the new file is
 * removed or the deletion is refused. When no final path can be had, creation goes ahead and
 * deletion falls back to the path text.
 */
#include <windows.h>

#include "platform/file_io.h"
#include "platform/win32/final_path.h"

namespace {

// Callers test for null, so the system's invalid-handle value becomes nullptr.
FileHandle Wrap(HANDLE h) { return h == INVALID_HANDLE_VALUE ? nullptr : (FileHandle)h; }

// CannotTell means the system gave no final path, and callers handle it apart from a mismatch.
enum Placement { LiesThere, LiesElsewhere, CannotTell };

// Whether the open item lies where path says: its final path is the final
// path of the first trustedLength characters (a folder, which may itself be a
// link) followed by the rest of the path, in its long form.
Placement LiesBelow(HANDLE item, const char* path, i32 trustedLength) {
  Text actual = FinalPathOf(item);
  if (actual.Empty()) return CannotTell;
  Text trusted = Text(path).Left(trustedLength);
  // Opened without FILE_FLAG_OPEN_REPARSE_POINT, so a trusted folder that is a link resolves to
  // its target; a folder that cannot be opened counts as a mismatch.
  HANDLE folder = CreateFileA(trusted.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return LiesElsewhere;
  Text expected = FinalPathOf(folder);
  CloseHandle(folder);
  Text longTrusted = LongPathOf(trusted), longPath = LongPathOf(Text(path));
  if (longTrusted.Last() != '\\') longTrusted += '\\';
  if (expected.Empty() || longPath.Length() <= longTrusted.Length() ||
      !SameFinalPath(longPath.Left(longTrusted.Length()), longTrusted))
    return LiesElsewhere;
  return SameFinalPath(actual, expected + "\\" + longPath.From(longTrusted.Length())) ? LiesThere : LiesElsewhere;
}

}  // namespace

FileHandle FileOpenRead(const char* path) {
  return Wrap(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle FileCreateWrite(const char* path) {
  return Wrap(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle FileOpenWriteExisting(const char* path) {
  return Wrap(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle FileCreateNew(const char* path) {
  return Wrap(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle FileCreateNewBelow(const char* path, i32 trustedLength) {
  // DELETE access lets MarkForDeletion remove the file through this very handle when the check
  // fails.
  HANDLE file = CreateFileA(path, GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  if (LiesBelow(file, path, trustedLength) != LiesElsewhere) return (FileHandle)file;
  // Deleted through this handle: the name may lead elsewhere by now.
  MarkForDeletion(file);
  CloseHandle(file);
  return nullptr;
}

bool FileDeleteBelow(const char* path, i32 trustedLength) {
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link as itself, so only the link can go; backup semantics
  // admit folders; FILE_WRITE_ATTRIBUTES allows clearing read-only.
  HANDLE item = CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (item == INVALID_HANDLE_VALUE) return false;
  Placement placement = LiesBelow(item, path, trustedLength);
  bool deleted = placement == LiesThere && MarkForDeletion(item);
  CloseHandle(item);
  if (placement != CannotTell) return deleted;
  // Windows before Vista: the path's text is all there is to go by.
  return IsFolder(path) ? RemoveEmptyFolder(path) : FileDelete(path);
}

bool FileFlush(FileHandle file) { return file && FlushFileBuffers((HANDLE)file); }

bool FileClose(FileHandle file) { return file && CloseHandle((HANDLE)file); }

i32 FileRead(FileHandle file, void* buffer, i32 count) {
  DWORD got = 0;
  // A failed read returns 0, just as end of file does.
  if (count <= 0 || !ReadFile((HANDLE)file, buffer, (DWORD)count, &got, nullptr)) return 0;
  return (i32)got;
}

i32 FileWrite(FileHandle file, const void* buffer, i32 count) {
  DWORD put = 0;
  if (count <= 0) return 0;
  if (!WriteFile((HANDLE)file, buffer, (DWORD)count, &put, nullptr)) return 0;
  return (i32)put;
}

i64 FileSeek(FileHandle file, i64 offset, SeekOrigin origin) {
  // SetFilePointer takes the low 32 bits plus a high part that it updates; offset 0x100000010 goes
  // in as high 1, low 0x10.
  LONG high = (LONG)(offset >> 32);
  SetLastError(NO_ERROR);
  DWORD low = SetFilePointer((HANDLE)file, (LONG)(u32)offset, &high,
                             origin == SeekFromStart ? FILE_BEGIN : FILE_CURRENT);
  // INVALID_SET_FILE_POINTER can also be the low part of a real large position, so only a last
  // error (cleared above) marks failure.
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
  return ((i64)high << 32) | low;
}

i64 FileSize(FileHandle file) {
  DWORD high = 0;
  SetLastError(NO_ERROR);
  DWORD low = GetFileSize((HANDLE)file, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return -1;
  return ((i64)high << 32) | low;
}

bool FileSetDosTime(FileHandle file, u32 dosTime) {
  FILETIME local, utc;
  // The date sits in the high 16 bits and the time in the low 16, as local time; only the
  // last-write time is set.
  if (!DosDateTimeToFileTime((WORD)(dosTime >> 16), (WORD)dosTime, &local)) return false;
  if (!LocalFileTimeToFileTime(&local, &utc)) return false;
  return SetFileTime((HANDLE)file, nullptr, nullptr, &utc) != 0;
}

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool IsRegularFile(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const char* path) { return CreateDirectoryA(path, nullptr) != 0; }

bool IsLink(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A read-only file is deleted too: the installation replaces what it
// replaces whatever its attributes, and removes its own backups.
bool FileDelete(const char* path) {
  if (DeleteFileA(path)) return true;
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return false;
  SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
  return DeleteFileA(path) != 0;
}

// With no flags an existing target makes it fail, and a file is not moved to another volume.
bool FileRename(const char* from, const char* to) { return MoveFileExA(from, to, 0) != 0; }

bool RemoveEmptyFolder(const char* path) { return RemoveDirectoryA(path) != 0; }

bool FindFirstEntry(const char* pattern, FileSearchResult* result) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(pattern, &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  // Only the first match is reported, so the search closes at once.
  FindClose(search);
  FILETIME local;
  WORD date = 0, time = 0;
  bool converted = FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) &&
                   FileTimeToDosDateTime(&local, &date, &time);
  result->DosTime = converted ? ((u32)date << 16) | time : 0;
  result->Size = ((u64)data.nFileSizeHigh << 32) | data.nFileSizeLow;
  result->IsFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return true;
}

Text FullPathName(const char* path) {
  char buffer[MAX_PATH];
  DWORD n = GetFullPathNameA(path, MAX_PATH, buffer, nullptr);
  if (n == 0) return Text();
  // On success n excludes the terminator; when the buffer is too small, n is the size needed
  // including the terminator.
  if (n < MAX_PATH) return Text(buffer, (i32)n);
  Text longer;
  if (!longer.Resize((i32)n)) return Text();
  DWORD m = GetFullPathNameA(path, n, longer.Data(), nullptr);
  // A second result of 0, or one not below n, gives an empty result rather than a truncated path.
  if (m == 0 || m >= n) return Text();
  longer.Resize((i32)m);
  return longer;
}
