// An installer runs from a Downloads folder full of other files: the DLLs it
// loads must come from the system folder only, never from beside the package
// or from the current folder.
#pragma once
#include <windows.h>

// First thing at start: later loads (the stub's own and the shell's) search
// the system folder only, where Windows has the means (looked up at run time,
// so older Windows still start).
void RestrictDllSearchToSystem();
// Loads, by their full system paths, the DLLs that the shell and the common
// controls load later by bare name and that Windows does not always take from
// the system folder (not known DLLs): a later load by name then finds the
// copy already loaded. Covers Windows without the call above, and loaders
// that do not apply it to delay-loaded DLLs.
void PreloadSystemDlls();
// Loads a DLL of the system folder by its full path; null when it is missing.
HMODULE LoadSystemLibrary(const char* name);
