/*
 * Narrows where the process finds its DLLs: RestrictDllSearchToSystem changes the search order
 * through kernel32 functions looked up at run time, so their absence only skips that step, and
 * PreloadSystemDlls then loads a fixed list by full system path through LoadSystemLibrary, so
 * later loads by bare name find those copies already in memory.
 */
#include "startup/win32/dll_safety.h"

#include <string.h>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

typedef BOOL(WINAPI* SetDefaultDllDirectoriesFn)(DWORD);
typedef BOOL(WINAPI* SetDllDirectoryFn)(LPCSTR);

}  // namespace

void RestrictDllSearchToSystem() {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  if (!kernel) return;
  SetDefaultDllDirectoriesFn setDefault =
      (SetDefaultDllDirectoriesFn)(void*)GetProcAddress(kernel, "SetDefaultDllDirectories");
  if (setDefault) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Where the call above is missing, this at least takes the current folder
  // out of the search order.
  SetDllDirectoryFn setDirectory = (SetDllDirectoryFn)(void*)GetProcAddress(kernel, "SetDllDirectoryA");
  if (setDirectory) setDirectory("");
}

void PreloadSystemDlls() {
  static const char* const kLoadedByName[] = {
      "version.dll", "uxtheme.dll", "dwmapi.dll", "msimg32.dll", "winmm.dll", "msvfw32.dll",
      "msacm32.dll", "cryptbase.dll", "propsys.dll", "profapi.dll", "userenv.dll", "shfolder.dll",
  };
  for (const char* name : kLoadedByName) LoadSystemLibrary(name);  // missing ones are simply absent
}

HMODULE LoadSystemLibrary(const char* name) {
  char path[MAX_PATH];
  UINT length = GetSystemDirectoryA(path, MAX_PATH);
  size_t nameLength = strlen(name);
  // The folder, a backslash, the name and its closing zero must fit in MAX_PATH: a 19-character
  // folder plus "version.dll" needs 19 + 1 + 11 = 31. A zero length means the folder query failed.
  if (length == 0 || length + 1 + nameLength >= MAX_PATH) return nullptr;
  path[length] = '\\';
  memcpy(path + length + 1, name, nameLength + 1);
  // LOAD_WITH_ALTERED_SEARCH_PATH makes this DLL's own dependencies be searched from the folder it
  // comes from.
  return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
