/*
 * Normalizes paths and answers questions on them: absolute, drive or share root, same path, below
 * a folder, depth and parent. Normalizing turns slashes into backslashes and drops one trailing
 * backslash. Most answers start from CleanPath, so "C:/a/" and "c:\A" compare alike. IsBelowFolder
 * also requires the remainder to pass IsSafeEntryName and to have only named parts.
 */
#include "postinstall/path_rules.h"

#include "common/path_text.h"
#include "common/text_case.h"
#include "extract/entry_names.h"

namespace {

bool HasDriveLetter(const Text& path) {
  // Only the first two characters are checked: "C:" alone counts, so callers test what follows.
  if (path.Length() < 2 || path[1] != ':') return false;
  char c = path[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "\\server\share": the offset after the share name, or -1.
i32 ServerShareEnd(const Text& path) {
  // "\\a\b" is the shortest share path, at five characters.
  if (path.Length() < 5 || path[0] != '\\' || path[1] != '\\') return -1;
  i32 serverEnd = path.Find('\\', 2);
  // An empty server name ("\\\x") or nothing after the server's "\" is refused. A share with no
  // further "\" ends at the path's end: "\\srv\share" gives 11.
  if (serverEnd <= 2 || serverEnd + 1 >= path.Length()) return -1;
  i32 shareEnd = path.Find('\\', serverEnd + 1);
  return shareEnd < 0 ? path.Length() : shareEnd;
}

// No empty part ("a\\b") and no "." part: a path below a folder names it one way only.
bool HasOnlyNamedParts(const Text& relative) {
  i32 start = 0;
  for (i32 i = 0; i <= relative.Length(); i++) {
    if (i < relative.Length() && relative[i] != '\\') continue;
    i32 length = i - start;
    // The loop also runs at i == Length, so the last part is checked too: "a\" has an empty last
    // part and "a\.\b" a "." part, and both are refused.
    if (length == 0 || (length == 1 && relative[start] == '.')) return false;
    start = i + 1;
  }
  return true;
}

}  // namespace

Text CleanPath(const Text& path) {
  Text clean = path;
  SlashesToBackslashes(clean);
  // "C:\dir\" becomes "C:\dir", while "C:\" and a lone "\" stay as they are.
  if (clean.Last() == '\\' && !(clean.Length() == 3 && HasDriveLetter(clean)) && clean.Length() > 1)
    clean = clean.Left(clean.Length() - 1);
  return clean;
}

bool IsAbsolutePath(const Text& path) {
  // "C:dir" is relative to the drive's current folder and so not absolute.
  if (HasDriveLetter(path)) return path.Length() >= 3 && (path[2] == '\\' || path[2] == '/');
  return ServerShareEnd(path) > 0;
}

bool IsDriveRootPath(const Text& path) {
  Text clean = CleanPath(path);
  // "\\srv\share" is a root only when nothing follows the share name.
  if (HasDriveLetter(clean)) return clean.Length() == 2 || (clean.Length() == 3 && clean[2] == '\\');
  return ServerShareEnd(clean) == clean.Length();
}

bool SamePath(const Text& a, const Text& b) {
  Text ca = CleanPath(a), cb = CleanPath(b);
  return ca.Length() == cb.Length() && SameTextIgnoringCase(ca, cb);
}

bool IsBelowFolder(const Text& path, const Text& folder) {
  Text base = CleanPath(folder);
  if (base.Empty()) return false;
  // The appended "\" keeps "C:\Apple\x" from counting as below "C:\App". The length test then
  // excludes the folder itself.
  if (base.Last() != '\\') base += '\\';
  Text clean = CleanPath(path);
  if (clean.Length() <= base.Length()) return false;
  if (!StartsWithIgnoringCase(clean, base)) return false;
  Text relative = clean.From(base.Length());
  return IsSafeEntryName(relative) && HasOnlyNamedParts(relative);
}

// Does not clean the path: a "/" is not counted.
i32 PathDepth(const Text& path) {
  i32 depth = 0;
  for (i32 i = 0; i < path.Length(); i++)
    if (path[i] == '\\') depth++;
  return depth;
}

Text ParentFolder(const Text& path) {
  Text clean = CleanPath(path);
  i32 slash = clean.FindLast('\\');
  if (slash < 0) return Text();
  // The parent of "C:\x" is "C:\", which keeps its backslash.
  if (slash == 2 && HasDriveLetter(clean)) return clean.Left(3);
  return clean.Left(slash);
}
