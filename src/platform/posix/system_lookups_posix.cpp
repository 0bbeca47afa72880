// Natively there is no registry; the folders come from the environment.
#include <stdlib.h>

#include "platform/system_lookups.h"

// The C library's environment array, a list of NAME=value strings ended by a null pointer.
extern char** environ;

namespace {

// Every registry read fails and leaves value as it was.
bool NoRegistry(RegistryRoot, const char*, const char*, RegistryAccess, Text&) { return false; }

Text FromVariable(const char* name) {
  const char* value = getenv(name);
  return Text(value ? value : "");
}

Text WindowsFolder() { return FromVariable("WINDIR"); }

Text SystemFolder() {
  Text windows = WindowsFolder();
  // An unset WINDIR gives an empty system folder rather than a bare \system32.
  return windows.Empty() ? windows : windows + "\\system32";
}

Text TempFolder() {
  const char* names[] = {"TMPDIR", "TEMP", "TMP"};
  // The first variable that is set and not empty wins; otherwise /tmp.
  for (const char* name : names)
    if (getenv(name) && *getenv(name)) return FromVariable(name);
  return Text("/tmp");
}

void EnvironmentStrings(TextList& entries) {
  entries.Clear();
  for (char** p = environ; p && *p; p++) entries.Add(Text(*p));
}

}  // namespace

TSystemLookups SystemLookups = {NoRegistry, WindowsFolder, SystemFolder, TempFolder,
                                EnvironmentStrings};
