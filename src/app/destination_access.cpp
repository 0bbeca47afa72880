/*
 * Decides whether a new installation folder needs the Program Files access list of its own by
 * comparing it, case-insensitively, with the inheriting folders. Also finds the outermost folder
 * of a path that is still missing.
 */
#include "app/destination_access.h"

#include "common/text_case.h"
#include "platform/file_io.h"

const char kProgramsAccessList[] =
    "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)(A;OICIIO;FA;;;CO)";

namespace {

Text WithoutTrailingBackslash(const Text& path) {
  Text trimmed(path);
  while (trimmed.Length() > 3 && trimmed.Last() == '\\') trimmed.Resize(trimmed.Length() - 1);
  return trimmed;
}

bool InOrBelow(const Text& path, const Text& folder) {
  Text base = WithoutTrailingBackslash(folder);
  if (base.Empty()) return false;
  if (SameTextIgnoringCase(path, base)) return true;
  // The added backslash keeps C:\Program Files2 from counting as below C:\Program Files.
  if (base.Last() != '\\') base += '\\';
  return StartsWithIgnoringCase(path, base);
}

}  // namespace

bool NeedsOwnAccessList(const Text& folder, const TextList& inheritingFolders) {
  Text path = WithoutTrailingBackslash(folder);
  for (i32 i = 0; i < inheritingFolders.Count(); i++)
    if (InOrBelow(path, inheritingFolders[i])) return false;
  return true;
}

Text OutermostMissingFolder(const Text& path) {
  Text missing;
  for (Text folder = WithoutTrailingBackslash(path); folder.Length() > 3 && !FileExists(folder.c_str());) {
    missing = folder;
    i32 cut = folder.FindLast('\\');
    if (cut < 0) break;
    folder = WithoutTrailingBackslash(folder.Left(cut + 1));
  }
  return missing;
}
