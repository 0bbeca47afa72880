#include "platform/file_helpers.h"

#include <stdlib.h>

#include "common/path_text.h"
#include "platform/file_io.h"

namespace {

// The length of the drive letter and colon, or of "\\server\share"; 0 when
// there is none.
i32 RootPartLength(const Text& path) {
  if (path.Length() >= 2 && path[1] == ':') return 2;
  if (path.Length() < 2 || path[0] != '\\' || path[1] != '\\') return 0;
  i32 shareStart = path.Find('\\', 2);
  if (shareStart < 0) return 0;
  i32 shareEnd = path.Find('\\', shareStart + 1);
  return shareEnd < 0 ? path.Length() : shareEnd;
}

// The folder without one trailing "\".
void DropTrailingBackslash(Text& path) {
  if (path.Last() == '\\') path.Resize(path.Length() - 1);
}

void NoteFolder(const Text& folder, PathRecord* record) {
  if (!record) return;
  record->Note(FullPathName(folder.c_str()), PathExists(folder.c_str()) ? "<exists>" : "<new>");
}

}  // namespace

bool IsDriveRoot(const Text& path) {
  if (path.Empty()) return false;
  Text full = path;
  bool singleBackslash = path[0] == '\\' && !(path.Length() > 1 && path[1] == '\\');
  if (path[0] == '.' || singleBackslash) full = FullPathName(path.c_str());
  // The root part, then at most the one "\" after it.
  i32 root = RootPartLength(full);
  i32 rest = full.Length() - root;
  return root > 0 && (rest == 0 || (rest == 1 && full.Last() == '\\'));
}

bool PathExists(const char* path) {
  Text p(path);
  SlashesToBackslashes(p);
  if (IsDriveRoot(p)) return true;
  if (p.Last() == '\\') p += "*.*";
  FileSearchResult found;
  return FindFirstEntry(p.c_str(), &found);
}

bool FolderExists(const Text& path) {
  Text folder = Unquote(path);
  DropTrailingBackslash(folder);
  return IsFolder(folder.c_str());
}

void ForceFolder(const Text& path, PathRecord* record) {
  // Walk up to the first folder that exists (or is too short to be created),
  // then create the missing ones from the outermost in. A loop rather than
  // recursion, and prefix lengths rather than copies: a name from an archive
  // can nest thousands of levels deep.
  Text full(path);
  DropTrailingBackslash(full);
  i32* missing = nullptr;
  i32 count = 0;
  for (Text folder = full; folder.Length() >= 3 && !PathExists(folder.c_str());) {
    i32* grown = (i32*)realloc(missing, sizeof(i32) * (size_t)(count + 1));
    if (!grown) break;
    missing = grown;
    missing[count++] = folder.Length();
    folder.Resize(folder.FindLast('\\') + 1);
    DropTrailingBackslash(folder);
  }
  for (i32 i = count - 1; i >= 0; i--) {
    Text folder = full.Left(missing[i]);
    NoteFolder(folder, record);
    MakeFolder(folder.c_str());  // a failure shows when the caller tests the folder
  }
  free(missing);
}

bool PassesThroughLink(const Text& path, i32 baseLength, bool isFolder) {
  for (i32 i = baseLength; i < path.Length(); i++)
    if (path[i] == '\\' && IsLink(path.Left(i).c_str())) return true;
  return isFolder && IsLink(path.c_str());
}

u32 FileDosTimeAndSize(const Text& path, u32& size) {
  FileSearchResult found;
  if (!FindFirstEntry(path.c_str(), &found)) return 0;
  size = (u32)found.Size;
  return found.DosTime;
}
