#include "postinstall/obsolete_files.h"

#include "common/path_text.h"
#include "common/text_case.h"
#include "platform/file_helpers.h"
#include "platform/file_io.h"
#include "postinstall/path_rules.h"

namespace {

bool IsObsolete(const TUninstallLog& log, const TUninstallLog& earlier, i32 i, const Text& folder) {
  if (!SameTextIgnoringCase(earlier.SectionAt(i), "Files")) return false;
  if (!SameTextIgnoringCase(earlier.ValueAt(i), "<new>")) return false;
  const Text& path = earlier.KeyAt(i);
  // Every value the log writes is non-empty: an empty answer means the new
  // installation does not name the path.
  return log.ReadString("Files", path).Empty() && IsBelowFolder(path, folder);
}

// True when the path is gone afterwards.
bool RemoveAsItself(const Text& path, const Text& folder) {
  if (!FileExists(path.c_str())) return true;
  bool isFolder = IsFolder(path.c_str());
  if (PassesThroughLink(path, folder.Length(), isFolder)) return false;
  // By its handle: a folder swapped for a junction since the check would
  // otherwise lead the deletion elsewhere.
  return FileDeleteBelow(path.c_str(), folder.Length() + 1);
}

}  // namespace

i32 RemoveObsoleteFiles(const TUninstallLog& log, TUninstallLog& earlier, const Text& destination) {
  Text folder = CleanPath(destination);
  i32 removed = 0;
  // The log names a folder before what it holds: backwards, a folder's
  // contents go before the folder.
  for (i32 i = earlier.Count() - 1; i >= 0; i--) {
    if (!IsObsolete(log, earlier, i, folder)) continue;
    Text path = CleanPath(earlier.KeyAt(i));
    bool existed = FileExists(path.c_str());
    if (!RemoveAsItself(path, folder)) continue;
    earlier.RemoveAt(i);
    if (existed) removed++;
  }
  return removed;
}
