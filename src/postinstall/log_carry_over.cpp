#include "postinstall/log_carry_over.h"

#include "common/text_case.h"
#include "postinstall/obsolete_files.h"

namespace {

bool IsSection(const Text& section, const char* name) { return SameTextIgnoringCase(section, name); }

// Registry lines and the group's links are lists: their keys only number them.
bool IsListEntry(const Text& section, const Text& key) {
  return IsSection(section, "Registry") || (IsSection(section, "Group") && StartsWithIgnoringCase(key, "Link "));
}

// Every value the log writes is non-empty, so an empty answer means no entry.
bool HasKey(const TUninstallLog& log, const Text& section, const Text& key) {
  return !log.ReadString(section, key).Empty();
}

bool HasValue(const TUninstallLog& log, const Text& section, const Text& value) {
  for (i32 i = 0; i < log.Count(); i++)
    if (SameTextIgnoringCase(log.SectionAt(i), section) && SameTextIgnoringCase(log.ValueAt(i), value)) return true;
  return false;
}

// A key of the list not in use yet: "e" before the number ("3" -> "e3",
// "Link 2" -> "Link e2"), again until it is free.
Text FreeListKey(const TUninstallLog& log, const Text& section, const Text& key) {
  i32 numberAt = StartsWithIgnoringCase(key, "Link ") ? 5 : 0;
  Text free = key;
  while (HasKey(log, section, free)) free = free.Left(numberAt) + "e" + free.From(numberAt);
  return free;
}

void Copy(const TUninstallLog& from, i32 i, TUninstallLog& to) {
  to.WriteString(from.SectionAt(i).c_str(), from.KeyAt(i), from.ValueAt(i));
}

// The earlier entries that are not files, where this installation has none.
void AddEarlierEntries(const TUninstallLog& earlier, TUninstallLog& log) {
  for (i32 i = 0; i < earlier.Count(); i++) {
    const Text& section = earlier.SectionAt(i);
    const Text& key = earlier.KeyAt(i);
    if (IsSection(section, "Installation") || IsSection(section, "Files")) continue;
    if (IsListEntry(section, key)) {
      if (!HasValue(log, section, earlier.ValueAt(i)))
        log.WriteString(section.c_str(), FreeListKey(log, section, key), earlier.ValueAt(i));
    } else if (!HasKey(log, section, key)) {
      Copy(earlier, i, log);
    }
  }
}

}  // namespace

// A log names its product by its identity when the package had one, else by
// its name: an earlier log without an identity is of the same product when
// its name is the new identity (a product that was given an identity later).
Text ProductIdentity(const TUninstallLog& log) {
  Text id = log.ReadString("Installation", "Id");
  return id.Empty() ? log.ReadString("Installation", "Name") : id;
}

bool IsSameProduct(const TUninstallLog& log, const TUninstallLog& earlier) {
  Text identity = ProductIdentity(earlier);
  return !identity.Empty() && SameTextIgnoringCase(identity, ProductIdentity(log));
}

// The files keep an order in which a folder comes before what is in it: the
// earlier ones in their order, then the paths only this installation made
// (a folder this one created cannot hold an earlier file).
void CarryOverEarlierLog(TUninstallLog& log, const TUninstallLog& earlier) {
  TUninstallLog written(log.FileName());
  for (i32 i = 0; i < log.Count(); i++) Copy(log, i, written);
  log.Clear();
  for (i32 i = 0; i < written.Count(); i++)
    if (IsSection(written.SectionAt(i), "Installation")) Copy(written, i, log);
  for (i32 i = 0; i < earlier.Count(); i++)
    if (IsSection(earlier.SectionAt(i), "Files")) Copy(earlier, i, log);
  for (i32 i = 0; i < written.Count(); i++) {
    const Text& section = written.SectionAt(i);
    if (IsSection(section, "Installation")) continue;
    if (IsSection(section, "Files") && HasKey(log, section, written.KeyAt(i))) continue;
    Copy(written, i, log);
  }
  AddEarlierEntries(earlier, log);
}

void MergeEarlierLogOnDisk(TUninstallLog& log, const Text& destination, bool removeObsolete) {
  TUninstallLog earlier(log.FileName());
  if (!earlier.Load() || !IsSameProduct(log, earlier)) return;
  if (removeObsolete) RemoveObsoleteFiles(log, earlier, destination);
  CarryOverEarlierLog(log, earlier);
}
