// Registry reads behind the folder and registry macros.
#pragma once
#include "common/text.h"
#include "platform/system_lookups.h"

// "HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_CONFIG"
// and "HKEY_DYN_DATA" (letter case ignored) name their roots; anything else,
// abbreviations included, is HKEY_CURRENT_USER.
RegistryRoot RootKeyFromName(const Text& name);

// root "\" key "\" value name; see the cases in the definition.
void SplitRegistryPath(const Text& path, Text& rootName, Text& key, Text& valueName);

// The string value a registry path names; empty on any failure.
Text ReadRegistryMacro(const Text& path);
// A value of HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion.
Text ReadCurrentVersionValue(const char* name);
// A value of the current user's shell folders key.
Text ReadShellFolder(const char* name);
