/*
 * Shows the shell folder browser with a callback that centres it, enables OK and preselects the
 * normalized start folder. The start folder's address reaches the callback through BROWSEINFO's
 * lParam, so it must outlive the modal SHBrowseForFolderW call. Both ID lists the shell hands
 * back, the root and the chosen item, are freed with the shell allocator obtained first.
 */
#include "dialogs/win32/folder_browser.h"

#include <shlobj.h>

#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "platform/win32/ui_text.h"
#include "startup/macros.h"
#include "startup/win32/window_helpers.h"

namespace {

const int kPathRoom = 260;

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM startFolder) {
  if (message == BFFM_INITIALIZED) {
    CenterOnScreen(browser);
    SendMessageA(browser, BFFM_ENABLEOK, 0, 1);
    Text start = NormalizeFolder(*(const Text*)startFolder);
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, (LPARAM)start.c_str());
  }
  return 0;
}

}  // namespace

bool BrowseForFolder(HWND owner, const Text& startFolder, Text& path) {
  path.Clear();
  IMalloc* allocator = nullptr;
  // Without the allocator neither ID list could be freed, so the browser is not shown.
  if (SHGetMalloc(&allocator) != S_OK || !allocator) return false;
  WCHAR displayName[kPathRoom];
  displayName[0] = 0;

  LPITEMIDLIST root = nullptr;
  // If this lookup fails, root stays null, and a null pidlRoot roots the browser at the desktop.
  SHGetSpecialFolderLocation(owner, CSIDL_DRIVES, &root);

  BROWSEINFOW info = {};
  info.hwndOwner = owner;
  info.pidlRoot = root;
  info.pszDisplayName = displayName;
  WideText title(LoadDialogText(kStrBrowseTitle));
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = BrowseCallback;
  info.lParam = (LPARAM)&startFolder;

  bool chosen = false;
  LPITEMIDLIST item = SHBrowseForFolderW(&info);
  if (item) {
    // The display name buffer is only the item's name; the path wants its own room.
    char folder[MAX_PATH + 1];
    if (SHGetPathFromIDListA(item, folder)) {
      path = folder;
      chosen = true;
    }
    allocator->Free(item);
  }
  if (root) allocator->Free(root);
  allocator->Release();
  return chosen;
}
