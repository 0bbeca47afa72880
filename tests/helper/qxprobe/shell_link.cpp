// Reading a shortcut (.lnk) back through the shell link interface.
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>

#include "probe.h"

// Reads a shortcut through COM: a ShellLink object is created, its IPersistFile loads the file,
// and four getters are printed in a fixed order as name-tab-value lines, each from a buffer
// emptied first. The condition chain stops at the first step that fails, and every interface
// obtained is released before COM is uninitialised, so the return value alone tells whether the
// file could be read.
int PrintShellLink(const std::string& file) {
  if (FAILED(CoInitialize(nullptr))) return 1;
  int rc = 1;
  IShellLinkA* link = nullptr;
  IPersistFile* persist = nullptr;
  WCHAR wide[MAX_PATH + 1];
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&link)) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void**)&persist)) &&
      MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH) > 0 &&
      SUCCEEDED(persist->Load(wide, STGM_READ))) {
    char text[1024];
    text[0] = 0;
    link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
    std::printf("target\t%s\n", text);
    text[0] = 0;
    link->GetArguments(text, sizeof text);
    std::printf("arguments\t%s\n", text);
    text[0] = 0;
    link->GetWorkingDirectory(text, sizeof text);
    std::printf("folder\t%s\n", text);
    text[0] = 0;
    link->GetDescription(text, sizeof text);
    std::printf("description\t%s\n", text);
    rc = 0;
  } else {
    std::fprintf(stderr, "qxprobe: cannot read the shortcut %s\n", file.c_str());
  }
  if (persist) persist->Release();
  if (link) link->Release();
  CoUninitialize();
  return rc;
}
