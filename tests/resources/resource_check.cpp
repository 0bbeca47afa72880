// Loads the stub's resources the way the stub does and reports what is wrong.
// It is linked with the stub's own resource script, so it sees exactly the
// templates, texts and pictures that setup.exe carries.
//
//   qxrescheck strings          every string-table text: "id hex-bytes" (ANSI)
//   qxrescheck check            templates, controls, pictures, icons, animation
//   qxrescheck show NAME MS     one dialog on screen for MS milliseconds
//   qxrescheck show-all MS      every dialog in turn, each announced on stdout
//                               ("showing NAME") once it has been painted; each
//                               ends when a file "next.flag" shows up in the
//                               current folder (it is removed), or after MS
// tests/e2e/test_resources.sh runs strings, check and show-all.
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "common/resource_ids.h"

namespace {

// Loads the dialog templates, bitmaps, icons, animation and strings linked into this executable,
// and either checks them or puts them on screen. check creates each template hidden, with a
// procedure that does nothing, and tests control presence and visibility against kDialogs.
// CheckWiring then checks pictures, control classes, icons and the animation header. Every miss
// goes through Expect, which prints a FAIL line and counts it. show and show-all run a dialog
// modally with ShowProc, which paints preview text into the white areas and ends on a timer or,
// for show-all, when the flag file appears.
HINSTANCE instance;
int failures = 0;

// Prints only failures. detail carries a number that locates each one, such as a control id or a
// size coded as width * 1000 + height.
void Expect(bool ok, const char* what, const char* where, int detail = 0) {
  if (!ok) {
    printf("FAIL %s: %s (%d)\n", where, what, detail);
    ++failures;
  }
}

// Template name as the stub asks for it: a name, or a number below 65536.
struct DialogSpec {
  const char* label;
  LPCSTR name;
  // Both lists end at the first 0, so visible holds at most 15 ids and hidden at most 7, and {0}
  // means none.
  int visible[16];  // controls that must exist and be visible, 0-terminated
  int hidden[8];    // controls that must exist and be hidden
};

const DialogSpec kDialogs[] = {
    {"BACKDLG", kDlgBackground, {0}, {0}},
    {"MAINDIALOG", kDlgMain, {60000, 101, 102, 1, 2, 104, 130, 9998}, {400, 44444, 800, 401, 301}},
    {"PROGRESSEX", kDlgProgress, {12000, 106, 102, 103, 701, 105, 107, 9998, 9999, 2}, {6000}},
    {"PROGRESSINFO", kDlgPleaseWait, {710, 222}, {0}},
    {"FILEEXIST", kDlgFileExists, {101, 112, 110, 102, 113, 111, 103, 9998, 9999, 1, 2, 3, 4, 5}, {0}},
    {"USEPWD", kDlgUsePassword, {101, 9998, 9999, 1, 2, 3}, {0}},
    {"PWD", kDlgPassword, {103, 101, 9998, 9999, 1, 2}, {0}},
    {"ASKVOL", kDlgNextVolume, {1001, 1002, 101, 104, 1, 2}, {0}},
    {"INFO", kDlgInformation, {12000, 101, 9998, 9999, 1, 2}, {6000}},
    {"133", MAKEINTRESOURCEA(kDlgAgreement), {12000, 101, 103, 9998, 9999, 1, 2}, {6000}},
    {"134", MAKEINTRESOURCEA(kDlgRestart), {1020, 1, 2}, {0}},
};

// Case-insensitive lookup by label, as typed on the show command line; nullptr for an unknown
// label.
const DialogSpec* FindDialog(const char* label) {
  for (const DialogSpec& d : kDialogs)
    if (lstrcmpiA(d.label, label) == 0) return &d;
  return nullptr;
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info = {};
  SIZE size = {0, 0};
  if (bitmap && GetObjectA(bitmap, sizeof info, &info)) size = {info.bmWidth, info.bmHeight};
  return size;
}

SIZE IconSize(HICON icon) {
  ICONINFO info = {};
  SIZE size = {0, 0};
  if (icon && GetIconInfo(icon, &info)) {
    size = BitmapSize(info.hbmColor ? info.hbmColor : info.hbmMask);
    // Without a colour bitmap, the mask holds the AND and XOR images stacked, so its height is
    // twice the icon's.
    if (!info.hbmColor) size.cy /= 2;
    // GetIconInfo hands out new bitmaps that the caller must delete.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  return size;
}

// The first child with the given style type among the controls of id -1.
HWND FindStatic(HWND dialog, DWORD type) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // Matches on the static style bits alone, in z-order, so the first child of that type wins.
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == type) return child;
  }
  return nullptr;
}

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) {
  // TRUE on WM_INITDIALOG lets the dialog set the default focus; every other message gets default
  // handling, so nothing is painted or answered.
  return message == WM_INITDIALOG;
}

bool HasClass(HWND control, const char* name) {
  char buffer[64] = "";
  GetClassNameA(control, buffer, sizeof buffer);
  return lstrcmpiA(buffer, name) == 0;
}

void CheckDialog(const DialogSpec& want) {
  HWND dialog = CreateDialogParamA(instance, want.name, nullptr, QuietProc, 0);
  // On failure the detail is the system error code from the creation.
  Expect(dialog != nullptr, "template loads", want.label, (int)GetLastError());
  if (!dialog) return;
  for (const int* id = want.visible; *id; ++id) {
    HWND control = GetDlgItem(dialog, *id);
    Expect(control != nullptr, "control exists", want.label, *id);
    // The style bit is tested instead of IsWindowVisible, because the dialog itself is never shown
    // and IsWindowVisible would report every control hidden.
    if (control) Expect((GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0, "control visible", want.label, *id);
  }
  for (const int* id = want.hidden; *id; ++id) {
    HWND control = GetDlgItem(dialog, *id);
    Expect(control != nullptr, "control exists", want.label, *id);
    if (control) Expect((GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) == 0, "control hidden", want.label, *id);
  }
  DestroyWindow(dialog);
}

// The animation's main header: 12 frames of 176 x 40 at 200 ms.
void CheckAnimationHeader() {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(kAviProgress), "AVI");
  const BYTE* data = found ? (const BYTE*)LockResource(LoadResource(instance, found)) : nullptr;
  DWORD size = found ? SizeofResource(instance, found) : 0;
  const BYTE* avih = nullptr;
  // The main header's data starts 8 bytes after its FourCC, past the 4-byte size. The bound keeps
  // all ten 32-bit fields inside the resource.
  for (DWORD i = 0; data && i + 8 + 40 <= size; ++i)
    if (memcmp(data + i, "avih", 4) == 0) {
      avih = data + i + 8;
      break;
    }
  Expect(avih != nullptr, "animation 103 has a main header", "AVI");
  if (!avih) return;
  DWORD field[10];
  memcpy(field, avih, sizeof field);
  // In the AVI main header, field 0 is microseconds per frame, field 4 the total frames, and
  // fields 8 and 9 the width and height. A size of 176 x 40 is reported as 176040.
  Expect(field[0] == 200000, "200 ms per frame", "AVI", (int)field[0]);
  Expect(field[4] == 12, "12 frames", "AVI", (int)field[4]);
  Expect(field[8] == 176 && field[9] == 40, "176 x 40", "AVI", (int)(field[8] * 1000 + field[9]));
}

// Explorer shows the first icon group as the program's icon.
BOOL CALLBACK TakeFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
  if (!IS_INTRESOURCE(name)) lstrcpynA((char*)found, name, 32);
  // FALSE after the first name stops the enumeration. A numbered first group leaves the buffer
  // empty and so fails the check below.
  return FALSE;
}

// Pictures and controls that only work when the right resource is behind them.
void CheckWiring() {
  HWND main = CreateDialogParamA(instance, kDlgMain, nullptr, QuietProc, 0);
  if (main) {
    HBITMAP side = (HBITMAP)SendDlgItemMessageA(main, kIdcWizardPicture, STM_GETIMAGE, IMAGE_BITMAP, 0);
    SIZE size = BitmapSize(side);
    Expect(size.cx == 162 && size.cy == 314, "side picture is 162 x 314", "MAINDIALOG", size.cx * 1000 + size.cy);
    Expect(HasClass(GetDlgItem(main, kIdcFileList), WC_LISTVIEWA), "file list is a list view", "MAINDIALOG");
    // The low four bits of a button style are its type.
    Expect((GetWindowLongA(GetDlgItem(main, kIdcKeepFolders), GWL_STYLE) & 0xF) == BS_AUTOCHECKBOX,
           "401 is an auto check box", "MAINDIALOG");
    DestroyWindow(main);
  }
  HWND progress = CreateDialogParamA(instance, kDlgProgress, nullptr, QuietProc, 0);
  if (progress) {
    HWND animation = GetDlgItem(progress, kIdcAnimation);
    Expect(HasClass(animation, ANIMATE_CLASSA), "106 is an animation control", "PROGRESSEX");
    LRESULT opened = SendMessageA(animation, ACM_OPENA, (WPARAM)instance, (LPARAM)MAKEINTRESOURCEA(kAviProgress));
    Expect(opened != 0, "animation 103 opens", "PROGRESSEX");
    // Opening with no resource closes the clip again before the dialog is destroyed.
    SendMessageA(animation, ACM_OPENA, 0, 0);
    Expect(HasClass(GetDlgItem(progress, kIdcProgressBar), PROGRESS_CLASSA), "701 is a progress bar", "PROGRESSEX");
    HWND icon = FindStatic(progress, SS_ICON);
    Expect(icon && SendMessageA(icon, STM_GETICON, 0, 0) != 0, "icon 101 shows", "PROGRESSEX");
    DestroyWindow(progress);
  }
  // Both pages carry a header picture in a static that is found by its style, not by its id.
  const LPCSTR pages[] = {MAKEINTRESOURCEA(kDlgAgreement), kDlgInformation};
  for (LPCSTR name : pages) {
    HWND page = CreateDialogParamA(instance, name, nullptr, QuietProc, 0);
    if (!page) continue;
    HWND picture = FindStatic(page, SS_BITMAP);
    SIZE size = BitmapSize(picture ? (HBITMAP)SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0) : nullptr);
    Expect(size.cx == 49 && size.cy == 49, "header picture is 49 x 49", IS_INTRESOURCE(name) ? "133" : "INFO",
           size.cx * 1000 + size.cy);
    DestroyWindow(page);
  }
  const LPCSTR icons[] = {MAKEINTRESOURCEA(kIconSetup), MAKEINTRESOURCEA(kIconProgressRight), kIconReplace,
                          kIconPassword, kIconVolume, kIconMain};
  for (LPCSTR name : icons) {
    SIZE size = IconSize(LoadIconA(instance, name));
    Expect(size.cx == 32 && size.cy == 32, "icon loads at 32 x 32",
           IS_INTRESOURCE(name) ? "numbered icon" : name, (int)(UINT_PTR)name);
  }
  // Asks for the 16-pixel size explicitly, where LoadIconA above gives the default large size.
  HICON small = (HICON)LoadImageA(instance, MAKEINTRESOURCEA(kIconSetup), IMAGE_ICON, 16, 16, 0);
  Expect(IconSize(small).cx == 16, "icon 101 has a 16-pixel image", "icons");
  Expect(FindResourceA(instance, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)) != nullptr, "version resource", "version");
  CheckAnimationHeader();
  char first[32] = "";
  // Resource type 14 is the icon-group type.
  EnumResourceNamesA(instance, MAKEINTRESOURCEA(14), TakeFirstName, (LONG_PTR)first);
  Expect(lstrcmpA(first, kIconMain) == 0, "MAINICON is the first icon group (the program icon)", "icons");
}

int CheckAll() {
  // The common-control classes must be registered before any template that uses them is created,
  // or that template fails to load.
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_ANIMATE_CLASS | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  for (const DialogSpec& d : kDialogs) CheckDialog(d);
  CheckWiring();
  printf("%s: %d failure(s)\n", failures ? "FAIL" : "ok", failures);
  return failures ? 1 : 0;
}

int PrintStrings() {
  char text[1024];
  // Covers 80 string ids, 65360 through 65439 inclusive, and skips ids with no text. Bytes are
  // printed as hex so they reach the caller unchanged by any console conversion.
  for (unsigned id = 65360; id <= 65439; ++id) {
    int length = LoadStringA(instance, id, text, sizeof text);
    if (length <= 0) continue;
    printf("%u ", id);
    for (int i = 0; i < length; ++i) printf("%02x", (unsigned char)text[i]);
    printf("\n");
  }
  return 0;
}

// -- show: a dialog on screen with the white areas its procedure paints -------

UINT showMilliseconds = 3000;
bool waitForFlag = false;
const char* showing = "";  // the dialog on screen, announced once painted
const char kNextFlag[] = "next.flag";

// The string-table text is used as a wsprintf format with argument passed twice, so a format may
// use it in up to two %s places. A copy of the dialog's current font is made at the wanted weight
// and deleted after drawing.
void DrawLine(HDC dc, unsigned id, int x, int y, int right, bool bold, const char* argument = nullptr) {
  char format[512] = "", text[1024] = "";
  LoadStringA(instance, id, format, sizeof format);
  wsprintfA(text, format, argument, argument);
  LOGFONTA font = {};
  GetObjectA((HFONT)GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  HFONT made = CreateFontIndirectA(&font);
  HGDIOBJ old = SelectObject(dc, made);
  RECT box = {x, y, right, y + 200};
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text, -1, &box, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(made);
}

RECT ControlRect(HWND dialog, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  // Two points, the rectangle's corners, are converted from screen to dialog client coordinates.
  MapWindowPoints(nullptr, dialog, (POINT*)&r, 2);
  return r;
}

void PaintPreview(HWND dialog) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  SelectObject(dc, (HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0));
  HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
  // The dialog is told apart by its controls. The wizard picture means the main dialog, and a
  // header band means one of the others. Among those, a bitmap static means a page with a header
  // picture.
  if (GetDlgItem(dialog, kIdcWizardPicture)) {
    RECT client, picture = ControlRect(dialog, kIdcWizardPicture);
    GetClientRect(dialog, &client);
    // The white area runs from the picture's right edge to the client's right edge, down to the
    // picture's bottom.
    RECT area = {picture.right, 0, client.right, picture.bottom};
    FillRect(dc, &area, white);
    RECT box = ControlRect(dialog, kIdcWizardTextBox);
    DrawLine(dc, kStrWelcome, box.left, box.top, box.right - 20, true, "Quorvix Demo");
    DrawLine(dc, kStrFolderParagraph, box.left, box.top + 50, box.right, false, "Quorvix Demo");
    RECT frame = ControlRect(dialog, kIdcFolderFrame);
    FrameRect(dc, &frame, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT caption = ControlRect(dialog, kIdcFolderFrameCaption);
    char text[128] = "";
    LoadStringA(instance, kStrFolderFrameCaption, text, sizeof text);
    SetBkMode(dc, OPAQUE);
    DrawTextA(dc, text, -1, &caption, DT_WORDBREAK | DT_NOPREFIX);
  } else if (GetDlgItem(dialog, kIdcHeaderBand)) {
    RECT band = ControlRect(dialog, kIdcHeaderBand);
    FillRect(dc, &band, white);
    bool page = FindStatic(dialog, SS_BITMAP) != nullptr;
    bool agreement = GetDlgItem(dialog, kIdcPageQuestion) != nullptr;
    if (page) {
      DrawLine(dc, agreement ? kStrAgreementTitle : kStrInfoTitle, 54, 9, band.right - 70, true);
      DrawLine(dc, agreement ? kStrAgreementSubtitle : kStrInfoSubtitle, 77, 24, band.right - 70, false);
      DrawIcon(dc, 13, 13, LoadIconA(instance, MAKEINTRESOURCEA(kIconSetup)));
    } else {
      DrawLine(dc, kStrInfoTitle, 17, 9, band.right, true);
      DrawLine(dc, kStrInstallingProduct, 40, 24, band.right, false, "Quorvix Demo");
    }
  }
  EndPaint(dialog, &ps);
}

// Timer 1 ends the dialog after the requested time. Timer 2 polls for the flag file every 100 ms.
// Timer 3 announces the dialog 300 ms after its first paint.
INT_PTR CALLBACK ShowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowPos(dialog, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
      if (HWND animation = GetDlgItem(dialog, kIdcAnimation))
        SendMessageA(animation, ACM_OPENA, (WPARAM)instance, (LPARAM)MAKEINTRESOURCEA(kAviProgress));
      SendDlgItemMessageA(dialog, kIdcProgressBar, PBM_SETPOS, 40, 0);
      if (GetDlgItem(dialog, kIdcHeaderBand) && FindStatic(dialog, SS_BITMAP))
        SetDlgItemTextA(dialog, kIdcPageText, "1. ...\r\n2. ...\r\n3. ...");
      ShowWindow(dialog, SW_SHOW);
      SetTimer(dialog, 1, showMilliseconds, nullptr);
      if (waitForFlag) SetTimer(dialog, 2, 100, nullptr);
      return TRUE;
    }
    case WM_PAINT:
      PaintPreview(dialog);
      // showing is cleared once announced, so later repaints start no new timer.
      if (waitForFlag && showing) SetTimer(dialog, 3, 300, nullptr);  // let the controls paint too
      return TRUE;
    case WM_TIMER:
      if (wParam == 3) {
        KillTimer(dialog, 3);
        if (showing) printf("showing %s\n", showing);
        fflush(stdout);
        showing = nullptr;
        return TRUE;
      }
      if (wParam == 2) {
        // Timer 2 keeps the dialog open until the flag appears. The flag is then removed so the
        // next dialog waits for a new one. Timer 1 reaches EndDialog directly.
        if (GetFileAttributesA(kNextFlag) == INVALID_FILE_ATTRIBUTES) return TRUE;
        DeleteFileA(kNextFlag);
      }
      EndDialog(dialog, 0);
      return TRUE;
    case WM_COMMAND:
      // Swallowed, so the dialog's buttons cannot end the preview early.
      return TRUE;
  }
  return FALSE;
}

int Show(const char* label, UINT milliseconds) {
  const DialogSpec* want = FindDialog(label);
  if (!want) {
    printf("unknown dialog %s\n", label);
    return 2;
  }
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_ANIMATE_CLASS | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  showMilliseconds = milliseconds;
  INT_PTR result = DialogBoxParamA(instance, want->name, nullptr, ShowProc, 0);
  // DialogBoxParamA returns -1 when the dialog cannot be created.
  return result == -1 ? 1 : 0;
}

int ShowAll(UINT milliseconds) {
  waitForFlag = true;
  // A leftover flag would end the first dialog at once.
  DeleteFileA(kNextFlag);
  for (const DialogSpec& d : kDialogs) {
    showing = d.label;
    if (Show(d.label, milliseconds) != 0) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The module of this executable, which carries the resources under test.
  instance = GetModuleHandleA(nullptr);
  if (argc >= 2 && lstrcmpA(argv[1], "strings") == 0) return PrintStrings();
  if (argc >= 2 && lstrcmpA(argv[1], "check") == 0) return CheckAll();
  if (argc >= 2 && lstrcmpA(argv[1], "show-all") == 0) return ShowAll(argc >= 3 ? atoi(argv[2]) : 3000);
  if (argc >= 3 && lstrcmpA(argv[1], "show") == 0) return Show(argv[2], argc >= 4 ? atoi(argv[3]) : 3000);
  printf("usage: qxrescheck strings | check | show NAME [MS] | show-all [MS]\n");
  return 2;
}
