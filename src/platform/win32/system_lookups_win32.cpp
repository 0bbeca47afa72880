#include <windows.h>
#include <string.h>

#include "platform/system_lookups.h"
#include "platform/win32/registry_root.h"

HKEY RegistryRootKey(RegistryRoot root) {
  switch (root) {
    case RootClassesRoot: return HKEY_CLASSES_ROOT;
    case RootLocalMachine: return HKEY_LOCAL_MACHINE;
    case RootUsers: return HKEY_USERS;
    case RootCurrentConfig: return HKEY_CURRENT_CONFIG;
    case RootDynData: return HKEY_DYN_DATA;
    default: return HKEY_CURRENT_USER;
  }
}

namespace {

bool ReadRegistryString(RegistryRoot root, const char* key, const char* name,
                        RegistryAccess access, Text& value) {
  HKEY handle;
  REGSAM sam = access == RegistryFullAccess ? KEY_ALL_ACCESS : KEY_READ;
  if (RegOpenKeyExA(RegistryRootKey(root), key, 0, sam, &handle) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  bool ok = RegQueryValueExA(handle, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ);
  Text data;
  if (ok && size > 0) {
    ok = data.Resize((i32)size) &&
         RegQueryValueExA(handle, name, nullptr, &type, (BYTE*)data.Data(), &size) == ERROR_SUCCESS;
    // The stored terminator, and anything behind it, is not part of the value.
    // (memchr: msvcrt.dll has no strnlen before Vista, and the library's copy
    // brings unwind tables into the stub.)
    const char* end = ok ? (const char*)memchr(data.c_str(), 0, size) : nullptr;
    if (end) data.Resize((i32)(end - data.c_str()));
  }
  RegCloseKey(handle);
  if (ok) value = data;
  return ok;
}

// A 260-character query; empty when it fails or the answer does not fit.
Text FolderQuery(UINT (WINAPI* query)(LPSTR, UINT)) {
  char buffer[MAX_PATH];
  UINT n = query(buffer, MAX_PATH);
  return n == 0 || n >= MAX_PATH ? Text() : Text(buffer, (i32)n);
}

Text WindowsFolder() { return FolderQuery(GetWindowsDirectoryA); }
Text SystemFolder() { return FolderQuery(GetSystemDirectoryA); }

// The temporary folder has at most MAX_PATH characters and its final "\".
Text TempFolder() {
  char buffer[MAX_PATH + 2];
  DWORD n = GetTempPathA(sizeof buffer, buffer);
  return n == 0 || n >= sizeof buffer ? Text() : Text(buffer, (i32)n);
}

void EnvironmentStrings(TextList& entries) {
  entries.Clear();
  char* block = GetEnvironmentStringsA();
  if (!block) return;
  for (const char* p = block; *p;) {
    i32 length = (i32)strlen(p);
    entries.Add(p, length);
    p += length + 1;
  }
  FreeEnvironmentStringsA(block);
}

}  // namespace

TSystemLookups SystemLookups = {ReadRegistryString, WindowsFolder, SystemFolder, TempFolder,
                                EnvironmentStrings};
