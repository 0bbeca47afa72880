/*
 * Implements PostInstallHost on Win32. One host holds COM, initialised in the constructor for the
 * shell links, and at most one open registry key, which OpenKey replaces and the Write calls use.
 * The destructor closes the key and balances COM. Folder lookups go through the shell's allocator,
 * and package texts are converted to the registry's encoding per Windows family.
 */
#include "app/win32/post_install_host_win32.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "platform/win32/registry_root.h"
#include "platform/win32/ui_text.h"
#include "startup/settings.h"

namespace {

// The file-system path of a shell folder; empty when it has none.
Text SpecialFolderPath(HWND owner, int folder) {
  // The shell's allocator frees the item list that SHGetSpecialFolderLocation returns.
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator))) return Text();
  Text path;
  LPITEMIDLIST items = nullptr;
  if (SUCCEEDED(SHGetSpecialFolderLocation(owner, folder, &items))) {
    char buffer[MAX_PATH];
    // A folder without a file-system path, or a failed lookup, leaves the path empty.
    if (SHGetPathFromIDListA(items, buffer)) path = buffer;
    allocator->Free(items);
  }
  allocator->Release();
  return path;
}

}  // namespace

// comReady_ records whether CoInitialize succeeded (S_FALSE included), so the destructor undoes
// only an initialisation that took.
Win32PostInstallHost::Win32PostInstallHost(HWND owner)
    : owner_(owner), comReady_(SUCCEEDED(CoInitialize(nullptr))) {}

Win32PostInstallHost::~Win32PostInstallHost() {
  // The key is closed before COM is released.
  CloseKey();
  if (comReady_) CoUninitialize();
}

Text Win32PostInstallHost::ProgramsFolder() { return SpecialFolderPath(owner_, CSIDL_PROGRAMS); }

// The arguments are the package's group and shortcut names.
void Win32PostInstallHost::ShowStatus(u32 textId, const Text& argument) {
  ShowInfoStatus(textId, ShownPackageText(argument));
}

bool Win32PostInstallHost::CreateShellLink(const TShellLink& link) {
  IShellLinkA* shellLink = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              (void**)&shellLink)))
    return false;
  shellLink->SetPath(link.Target.c_str());
  shellLink->SetWorkingDirectory(link.WorkingFolder.c_str());
  shellLink->SetDescription(link.Description.c_str());
  HRESULT result = shellLink->SetArguments(link.Arguments.c_str());
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, (void**)&file))) {
    WCHAR wide[MAX_PATH + 1];
    // IPersistFile::Save takes a wide path: the ANSI name is converted with at most MAX_PATH
    // characters, and a failed conversion (0) becomes E_FAIL.
    int n = MultiByteToWideChar(CP_ACP, 0, link.LinkFile.c_str(), -1, wide, MAX_PATH);
    result = n > 0 ? file->Save(wide, TRUE) : E_FAIL;
    file->Release();
  }
  shellLink->Release();
  return SUCCEEDED(result);
}

void Win32PostInstallHost::OpenFolder(const Text& folder) {
  ShellExecuteA(owner_, "open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool Win32PostInstallHost::OpenKey(RegistryRoot root, const Text& path) {
  // Only one key is open at a time; RegCreateKeyExA also creates a missing key.
  CloseKey();
  HKEY key = nullptr;
  if (RegCreateKeyExA(RegistryRootKey(root), path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  key_ = key;
  return true;
}

bool Win32PostInstallHost::WriteString(const char* name, const Text& value) {
  if (!key_) return false;
  // Length plus one, so the terminating zero is stored as REG_SZ expects.
  return RegSetValueExA(key_, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.Length() + 1) ==
         ERROR_SUCCESS;
}

// Converted from the code page the package records; Windows 95, 98 and ME
// take it in the system's code page.
bool Win32PostInstallHost::WritePackageText(const char* name, const Text& value) {
  if (!key_) return false;
  if (!Settings.CodePage) return WriteString(name, value);
  Text utf8 = Utf8FromCodePage(value, Settings.CodePage);
  // The high bit of GetVersion is set on the Windows 95, 98 and ME family.
  if (GetVersion() & 0x80000000) return WriteString(name, CodePageFromUtf8(utf8, 0));
  // The extra parentheses keep the line from parsing as a function declaration.
  WideText wideName((Text(name))), wideValue(utf8);
  // Bytes, terminator included: "abc" gives (3 + 1) * 2 = 8.
  DWORD bytes = (DWORD)(lstrlenW(wideValue.c_str()) + 1) * sizeof(WCHAR);
  return RegSetValueExW(key_, wideName.c_str(), 0, REG_SZ, (const BYTE*)wideValue.c_str(), bytes) == ERROR_SUCCESS;
}

bool Win32PostInstallHost::WriteNumber(const char* name, u32 value) {
  if (!key_) return false;
  DWORD data = value;
  return RegSetValueExA(key_, name, 0, REG_DWORD, (const BYTE*)&data, sizeof data) == ERROR_SUCCESS;
}

void Win32PostInstallHost::CloseKey() {
  if (!key_) return;
  RegCloseKey(key_);
  key_ = nullptr;
}
