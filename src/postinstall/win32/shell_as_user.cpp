#include "postinstall/win32/shell_as_user.h"

#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

namespace {

// COM interface pointers, released in the order taken.
template <typename T>
struct Held {
  T* Pointer = nullptr;
  ~Held() {
    if (Pointer) Pointer->Release();
  }
};

// The desktop folder view's automation object, through which the shell
// offers ShellExecute in its own process.
bool DesktopShellDispatch(Held<IShellDispatch2>& shell) {
  Held<IShellWindows> windows;
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                              (void**)&windows.Pointer)))
    return false;
  VARIANT empty;
  VariantInit(&empty);
  long window = 0;
  Held<IDispatch> desktop;
  if (windows.Pointer->FindWindowSW(&empty, &empty, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, &desktop.Pointer) !=
          S_OK ||
      !desktop.Pointer)
    return false;
  Held<IServiceProvider> services;
  Held<IShellBrowser> browser;
  Held<IShellView> view;
  Held<IDispatch> background;
  Held<IShellFolderViewDual> folderView;
  Held<IDispatch> application;
  return SUCCEEDED(desktop.Pointer->QueryInterface(IID_IServiceProvider, (void**)&services.Pointer)) &&
         SUCCEEDED(services.Pointer->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                                                  (void**)&browser.Pointer)) &&
         SUCCEEDED(browser.Pointer->QueryActiveShellView(&view.Pointer)) && view.Pointer &&
         SUCCEEDED(view.Pointer->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, (void**)&background.Pointer)) &&
         SUCCEEDED(background.Pointer->QueryInterface(IID_IShellFolderViewDual, (void**)&folderView.Pointer)) &&
         SUCCEEDED(folderView.Pointer->get_Application(&application.Pointer)) && application.Pointer &&
         SUCCEEDED(application.Pointer->QueryInterface(IID_IShellDispatch2, (void**)&shell.Pointer));
}

// A text as an automation string (empty texts too); null when out of memory.
BSTR WideString(const Text& text) {
  int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  BSTR wide = length > 0 ? SysAllocStringLen(nullptr, (UINT)length - 1) : nullptr;
  if (wide) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, length);
  return wide;
}

VARIANT StringVariant(BSTR text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = text;
  return value;
}

}  // namespace

bool ShellOpenAsUser(const Text& file, const Text& parameters, const Text& folder) {
  // No shell window: no desktop shell runs in this session, and asking for
  // its objects could start one. (Looked up at run time: Windows 95 and NT 4
  // lack the function, and have no elevation either.)
  typedef HWND(WINAPI * ShellWindowFn)();
  ShellWindowFn shellWindow = (ShellWindowFn)(void*)GetProcAddress(GetModuleHandleA("user32.dll"), "GetShellWindow");
  if (!shellWindow || !shellWindow()) return false;
  bool initialised = SUCCEEDED(CoInitialize(nullptr));
  bool started = false;
  {
    Held<IShellDispatch2> shell;
    if (DesktopShellDispatch(shell)) {
      BSTR fileText = WideString(file);
      BSTR parameterText = WideString(parameters);
      BSTR folderText = WideString(folder);
      BSTR verbText = WideString("open");
      if (fileText && parameterText && folderText && verbText) {
        VARIANT show;
        VariantInit(&show);
        show.vt = VT_I4;
        show.lVal = SW_SHOWNORMAL;
        started = SUCCEEDED(shell.Pointer->ShellExecute(fileText, StringVariant(parameterText),
                                                        StringVariant(folderText), StringVariant(verbText), show));
      }
      SysFreeString(fileText);
      SysFreeString(parameterText);
      SysFreeString(folderText);
      SysFreeString(verbText);
    }
  }
  if (initialised) CoUninitialize();
  return started;
}
