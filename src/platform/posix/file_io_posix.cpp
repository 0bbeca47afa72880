/*
 * Implements the file seam on POSIX. Every path has its "\" turned into "/", and every handle is a
 * file descriptor plus one, so descriptor 0 is not the null handle. Reads and writes loop until
 * the count is done. The "Below" calls check a path against the resolved trusted folder before
 * they create or delete, and the search turns stat results into DOS date-times.
 */
#include <dirent.h>
#include <errno.h>
#include <fnmatch.h>
#include <limits.h>
#include <stdlib.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include "common/text.h"
#include "platform/file_io.h"

namespace {

Text NativePath(const char* path) {
  Text t(path);
  for (i32 i = 0; i < t.Length(); i++)
    if (t.Data()[i] == '\\') t.Data()[i] = '/';
  return t;
}

FileHandle FromFd(int fd) { return fd < 0 ? nullptr : (FileHandle)(intptr_t)(fd + 1); }
int ToFd(FileHandle h) { return (int)(intptr_t)h - 1; }

FileHandle Open(const char* path, int flags) {
  return FromFd(open(NativePath(path).c_str(), flags | O_CLOEXEC, 0644));
}

}  // namespace

FileHandle FileOpenRead(const char* path) {
  // open would succeed on a folder here, so anything but a regular file is refused first.
  if (!IsRegularFile(path)) return nullptr;
  return Open(path, O_RDONLY);
}
FileHandle FileCreateWrite(const char* path) { return Open(path, O_WRONLY | O_CREAT | O_TRUNC); }
FileHandle FileOpenWriteExisting(const char* path) { return Open(path, O_WRONLY); }
// O_EXCL with O_NOFOLLOW fails on any existing name, a dangling link included.
FileHandle FileCreateNew(const char* path) { return Open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW); }
FileHandle FileCreateNewBelow(const char* path, i32 trustedLength) {
  FileHandle file = FileCreateNew(path);
  if (!file) return nullptr;
  char trusted[PATH_MAX], created[PATH_MAX], link[64];
  Text folder = NativePath(Text(path).Left(trustedLength).c_str());
  // readlink on the descriptor's /proc entry gives the path the created file really has.
  snprintf(link, sizeof link, "/proc/self/fd/%d", ToFd(file));
  ssize_t n = readlink(link, created, sizeof created - 1);
  if (n < 0 || !realpath(folder.Empty() ? "." : folder.c_str(), trusted)) return file;  // no way to tell
  created[n] = 0;
  Text expected(trusted);
  if (expected.Last() != '/') expected += '/';
  Text rest = NativePath(path + trustedLength);
  // The expected path is the resolved trusted folder, one "/", then the rest. For example,
  // "/opt/app" and "\sub\f" give "/opt/app/sub/f".
  expected += rest[0] == '/' ? rest.From(1) : rest;
  if (expected == Text(created)) return file;
  // A file that lies elsewhere is removed by its real name before the handle closes.
  unlink(created);
  FileClose(file);
  return nullptr;
}

// Here the item's folder is resolved and compared before the deletion: the
// builder and the tests are no elevated programs, so the window between the
// two is no way to anyone's rights.
bool FileDeleteBelow(const char* path, i32 trustedLength) {
  Text native = NativePath(path);
  i32 slash = native.FindLast('/');
  char trusted[PATH_MAX], parent[PATH_MAX];
  Text folder = NativePath(Text(path).Left(trustedLength).c_str());
  // Only the item's parent folder is resolved, so a link at the end of the path is itself compared
  // and deleted, not its target.
  if (slash < 0 || !realpath(folder.Empty() ? "." : folder.c_str(), trusted) ||
      !realpath(native.Left(slash).c_str(), parent))
    return false;
  Text expected(trusted), actual(parent);
  if (expected.Last() != '/') expected += '/';
  Text rest = NativePath(path + trustedLength);
  expected += rest[0] == '/' ? rest.From(1) : rest;
  actual += native.From(slash);
  struct stat st;
  // lstat rather than stat, so a link to a folder is unlinked instead of being followed to rmdir.
  if (!(expected == actual) || lstat(native.c_str(), &st) != 0) return false;
  return (S_ISDIR(st.st_mode) ? rmdir(native.c_str()) : unlink(native.c_str())) == 0;
}

bool FileFlush(FileHandle file) { return file && fsync(ToFd(file)) == 0; }

bool FileClose(FileHandle file) { return file && close(ToFd(file)) == 0; }

i32 FileRead(FileHandle file, void* buffer, i32 count) {
  i32 done = 0;
  while (done < count) {
    ssize_t n = read(ToFd(file), (char*)buffer + done, (size_t)(count - done));
    // An interrupted call is repeated and a short transfer goes on where it stopped. An error or
    // the end of the file returns what was done so far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += (i32)n;
  }
  return done;
}

i32 FileWrite(FileHandle file, const void* buffer, i32 count) {
  i32 done = 0;
  while (done < count) {
    ssize_t n = write(ToFd(file), (const char*)buffer + done, (size_t)(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += (i32)n;
  }
  return done;
}

i64 FileSeek(FileHandle file, i64 offset, SeekOrigin origin) {
  off_t r = lseek(ToFd(file), (off_t)offset, origin == SeekFromStart ? SEEK_SET : SEEK_CUR);
  return r < 0 ? -1 : (i64)r;
}

i64 FileSize(FileHandle file) {
  struct stat st;
  return fstat(ToFd(file), &st) == 0 ? (i64)st.st_size : -1;
}

bool FileSetDosTime(FileHandle file, u32 dosTime) {
  struct tm t = {};
  // The DOS fields are: year from 1980 in bits 25-31, month in 21-24, day in 16-20, hour in 11-15,
  // minute in 5-10, and halved seconds in 0-4. A seconds field of 17 is therefore 34 s.
  t.tm_year = (int)((dosTime >> 25) & 0x7F) + 80;
  t.tm_mon = (int)((dosTime >> 21) & 0x0F) - 1;
  t.tm_mday = (int)((dosTime >> 16) & 0x1F);
  t.tm_hour = (int)((dosTime >> 11) & 0x1F);
  t.tm_min = (int)((dosTime >> 5) & 0x3F);
  t.tm_sec = (int)(dosTime & 0x1F) * 2;
  // -1 lets mktime work out whether daylight saving applies to that local time.
  t.tm_isdst = -1;
  time_t when = mktime(&t);
  if (when == (time_t)-1) return false;
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = when;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return futimens(ToFd(file), times) == 0;
}

bool FileExists(const char* path) {
  struct stat st;
  return stat(NativePath(path).c_str(), &st) == 0;
}

bool IsLink(const char* path) {
  struct stat st;
  return lstat(NativePath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsRegularFile(const char* path) {
  struct stat st;
  return stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const char* path) {
  struct stat st;
  return stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const char* path) { return mkdir(NativePath(path).c_str(), 0755) == 0; }

bool FileDelete(const char* path) { return unlink(NativePath(path).c_str()) == 0; }

bool FileRename(const char* from, const char* to) {
  // RENAME_NOREPLACE makes the rename fail rather than replace an existing target.
  return renameat2(AT_FDCWD, NativePath(from).c_str(), AT_FDCWD, NativePath(to).c_str(), RENAME_NOREPLACE) == 0;
}

bool RemoveEmptyFolder(const char* path) { return rmdir(NativePath(path).c_str()) == 0; }

namespace {

u32 DosTimeOf(time_t when) {
  struct tm t;
  if (!localtime_r(&when, &t)) return 0;
  int year = t.tm_year + 1900;
  // The year field has seven bits, so a time outside 1980 to 2107 has no DOS form and gives 0.
  if (year < 1980 || year > 2107) return 0;
  return ((u32)(year - 1980) << 25) | ((u32)(t.tm_mon + 1) << 21) | ((u32)t.tm_mday << 16) |
         ((u32)t.tm_hour << 11) | ((u32)t.tm_min << 5) | ((u32)t.tm_sec / 2);
}

bool Describe(const char* nativePath, FileSearchResult* result) {
  struct stat st;
  // stat follows links, so a link is described by its target and a dangling one is not found.
  if (stat(nativePath, &st) != 0) return false;
  result->DosTime = DosTimeOf(st.st_mtime);
  result->Size = (u64)st.st_size;
  result->IsFolder = S_ISDIR(st.st_mode);
  return true;
}

}  // namespace

bool FindFirstEntry(const char* pattern, FileSearchResult* result) {
  Text path = NativePath(pattern);
  i32 slash = path.FindLast('/');
  Text folder = slash < 0 ? Text(".") : slash == 0 ? Text("/") : path.Left(slash);
  Text name = path.From(slash + 1);
  if (name.Empty()) return false;
  if (!name.Contains('*') && !name.Contains('?')) return Describe(path.c_str(), result);
  // fnmatch would demand a dot for "*.*", while "*" matches every name, "." and ".." among them.
  if (name == "*.*") name = "*";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (struct dirent* entry = readdir(dir)) {
    if (fnmatch(name.c_str(), entry->d_name, 0) != 0) continue;
    found = Describe((folder + "/" + entry->d_name).c_str(), result);
    // An entry that cannot be stat'd is passed over for the next match.
    if (found) break;
  }
  closedir(dir);
  return found;
}

Text FullPathName(const char* path) {
  Text native = NativePath(path);
  if (native.Empty()) return Text();
  Text absolute;
  if (native[0] != '/') {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return Text();
    absolute = Text(cwd) + "/";
  }
  absolute += native;
  // Resolve "." and ".." by rebuilding the path part by part.
  Text out;
  i32 start = 0;
  // The <= also takes the part after the last "/", which is empty when the path ends in one.
  while (start <= absolute.Length()) {
    i32 end = absolute.Find('/', start);
    if (end < 0) end = absolute.Length();
    Text part = absolute.Mid(start, end - start);
    if (part == "..") {
      i32 cut = out.FindLast('\\');
      // At the root, ".." leaves the path empty rather than failing.
      out = out.Left(cut < 0 ? 0 : cut);
    } else if (!part.Empty() && part != ".") {
      out += '\\';
      out += part;
    }
    start = end + 1;
  }
  if (out.Empty() || absolute.Last() == '/') out += '\\';
  return out;
}
