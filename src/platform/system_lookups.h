// What the macro expansion asks of the target machine: registry strings, the
// Windows, system and temporary folders, and the process environment. Calls go
// through the SystemLookups table so that tests can answer them from a table of
// their own; it starts out pointing at the platform's functions.
#pragma once
#include "common/text.h"
#include "common/text_list.h"

enum RegistryRoot {
  RootClassesRoot,
  RootCurrentUser,
  RootLocalMachine,
  RootUsers,
  RootCurrentConfig,
  RootDynData,
};

enum RegistryAccess { RegistryRead, RegistryFullAccess };

struct TSystemLookups {
  // The string value (plain or expandable, returned as stored) of name in key;
  // false when the key cannot be opened with that access, or the value is
  // missing or of another type. An empty name is the key's default value.
  bool (*ReadRegistryString)(RegistryRoot root, const char* key, const char* name,
                             RegistryAccess access, Text& value);
  // Each is empty when the query fails.
  Text (*WindowsFolder)();
  Text (*SystemFolder)();
  Text (*TempFolder)();
  // The process environment, one NAME=value entry per string, in block order.
  void (*EnvironmentStrings)(TextList& entries);
};

extern TSystemLookups SystemLookups;
