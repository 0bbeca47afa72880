// The Windows key behind each registry root the settings texts can name.
#pragma once
#include <windows.h>

#include "platform/system_lookups.h"

HKEY RegistryRootKey(RegistryRoot root);
