/*
 * Helpers that find where an open handle really lies and compare such paths, for the placement
 * checks in the file code. The two newer kernel32 calls are each looked up once at run time, so
 * the program still loads where they are absent. Their absence gives an empty path or false.
 */
#include "platform/win32/final_path.h"

#include "common/text_case.h"

namespace {

typedef DWORD(WINAPI* FinalPathFn)(HANDLE, LPSTR, DWORD, DWORD);
typedef BOOL(WINAPI* SetInformationFn)(HANDLE, int, LPVOID, DWORD);
const int kFileBasicInfo = 0;
const int kFileDispositionInfo = 4;

Text WithoutTrailingBackslash(const Text& path) {
  bool driveRoot = path.Length() == 3 && path[1] == ':';
  return path.Length() > 1 && path.Last() == '\\' && !driveRoot ? path.Left(path.Length() - 1) : path;
}

}  // namespace

Text FinalPathOf(HANDLE file) {
  static FinalPathFn finalPath =
      (FinalPathFn)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA");
  if (!finalPath) return Text();
  char buffer[2 * MAX_PATH];
  DWORD n = finalPath(file, buffer, sizeof buffer, 0);  // normalised, with its drive letter
  // A result at least the buffer size is the size needed, not a path, and counts as a failure.
  if (n == 0 || n >= sizeof buffer) return Text();
  Text path(buffer, (i32)n);
  // \\?\UNC\server\share becomes \\server\share: From(8) drops the eight-character prefix and two
  // backslashes are put back.
  if (path.Find("\\\\?\\UNC\\") == 0) return WithoutTrailingBackslash(Text("\\\\") + path.From(8));
  if (path.Find("\\\\?\\") == 0) return WithoutTrailingBackslash(path.From(4));
  return WithoutTrailingBackslash(path);
}

bool MarkForDeletion(HANDLE file) {
  static SetInformationFn setInformation =
      (SetInformationFn)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetFileInformationByHandle");
  if (!setInformation) return false;
  BOOLEAN deleteFile = TRUE;
  if (setInformation(file, kFileDispositionInfo, &deleteFile, sizeof deleteFile)) return true;
  // A read-only file loses the attribute first (the handle needs
  // FILE_WRITE_ATTRIBUTES for that).
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information) || !(information.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
    return false;
  struct {
    LARGE_INTEGER CreationTime, LastAccessTime, LastWriteTime, ChangeTime;  // 0: unchanged
    DWORD FileAttributes;
  } basic = {};
  // Attributes of 0 would also mean unchanged, so a file whose only attribute was read-only gets
  // FILE_ATTRIBUTE_NORMAL.
  basic.FileAttributes = (information.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY) ? information.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY
                                                                                   : FILE_ATTRIBUTE_NORMAL;
  return setInformation(file, kFileBasicInfo, &basic, sizeof basic) &&
         setInformation(file, kFileDispositionInfo, &deleteFile, sizeof deleteFile);
}

Text LongPathOf(const Text& path) {
  char buffer[2 * MAX_PATH];
  DWORD n = GetLongPathNameA(path.c_str(), buffer, sizeof buffer);
  return n == 0 || n >= sizeof buffer ? path : Text(buffer, (i32)n);
}

bool SameFinalPath(const Text& a, const Text& b) {
  Text x = WithoutTrailingBackslash(a), y = WithoutTrailingBackslash(b);
  // The length test settles unequal lengths before the case-insensitive comparison.
  return x.Length() == y.Length() && SameTextIgnoringCase(x, y);
}
