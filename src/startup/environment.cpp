#include "startup/environment.h"

#include "common/text_case.h"
#include "platform/system_lookups.h"

TextList EnvironmentList;

namespace {

// Environment values are copied into 255-character buffers.
const i32 kMaxValueLength = 255;

// Later changes of the environment must not be seen: the snapshot is taken
// before the program's own code runs.
struct SnapshotAtStart {
  SnapshotAtStart() { LoadEnvironmentList(); }
} snapshotAtStart;

}  // namespace

void LoadEnvironmentList() { SystemLookups.EnvironmentStrings(EnvironmentList); }

Text GetEnvironmentValue(const Text& name) {
  const i32 n = name.Length();
  for (i32 i = 0; i < EnvironmentList.Count(); i++) {
    const Text& entry = EnvironmentList[i];
    if (entry.Length() > n && entry[n] == '=' && StartsWithIgnoringCase(entry, name))
      return entry.Mid(n + 1, kMaxValueLength);
  }
  return Text();
}
