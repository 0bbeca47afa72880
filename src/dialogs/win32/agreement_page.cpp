#include "dialogs/win32/agreement_page.h"

#include "dialogs/dialog_state.h"
#include "dialogs/install_outcome.h"
#include "dialogs/resource_ids.h"
#include "dialogs/win32/dialog_icon.h"
#include "dialogs/win32/painting.h"
#include "startup/settings.h"
#include "startup/win32/window_helpers.h"

// The page's texts in the string table, for the agreement and the information mode.
struct TPageTexts {
  int Caption, Title, Subtitle, Button1, Button2;
};
static const TPageTexts kAgreementTexts = {kStrAgreementTitle, kStrAgreementTitle,
                                           kStrAgreementSubtitle, kStrYesButton, kStrNoButton};
static const TPageTexts kInfoTexts = {kStrInfoCaption, kStrInfoTitle, kStrInfoSubtitle,
                                      kStrNextButton, kStrCancelButton};

static const int kHeaderPictureMargin = 70;  // keeps the texts clear of the picture

static bool IsAgreement() { return Settings.AgreementMode != 0; }
static const TPageTexts& PageTexts() { return IsAgreement() ? kAgreementTexts : kInfoTexts; }

static void LoadText(int id, char* buffer, int size) {
  if (LoadStringA(GetModuleHandleA(nullptr), id, buffer, size) <= 0) buffer[0] = 0;
}

static void SetCaptionFromTable(HWND window, int id) {
  char text[512];
  LoadText(id, text, sizeof(text));
  SetWindowTextA(window, text);
}

static void SetTextFromTable(HWND window, int control, int id) {
  char text[512];
  LoadText(id, text, sizeof(text));
  SetDlgItemTextA(window, control, text);
}

static void OnInitDialog(HWND window) {
  CenterOnScreen(window);
  const TPageTexts& texts = PageTexts();
  SetCaptionFromTable(window, texts.Caption);
  SetTextFromTable(window, kIdcOk, texts.Button1);
  SetTextFromTable(window, kIdcCancel, texts.Button2);
  SetDlgItemTextA(window, kIdcPageText, Settings.AgreementText.c_str());
  if (IsAgreement()) SetTextFromTable(window, kIdcPageQuestion, kStrAgreementQuestion);
}

// The white header band with the page's title, subtitle and the program icon.
static void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (dc) {
    const TPageTexts& texts = PageTexts();
    RECT band;
    GetControlRect(window, kIdcHeaderBand, &band);
    FillSolidRect(dc, band, RGB(255, 255, 255));
    band.right -= kHeaderPictureMargin;

    char text[512];
    RECT box = band;
    box.left = 54;
    box.top = 9;
    LoadText(texts.Title, text, sizeof(text));
    DrawDialogText(window, dc, box, 0, RGB(0, 0, 0), true, true, text);
    box.left = 77;
    box.top = 24;
    LoadText(texts.Subtitle, text, sizeof(text));
    DrawDialogText(window, dc, box, 0, RGB(0, 0, 0), false, true, text);
    if (DialogIcon) DrawIcon(dc, 13, 13, DialogIcon);
  }
  EndPaint(window, &paint);
}

INT_PTR CALLBACK AgreementDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(window);
      return FALSE;  // the focus is left where the dialog manager puts it
    case WM_PAINT:
      OnPaint(window);
      return TRUE;
    case WM_COMMAND:
      // Esc and the close box arrive as IDCANCEL; Enter as the default button.
      if (LOWORD(wParam) == IDOK) {
        EndDialog(window, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        AbortInstall = 1;
        InstallExitCode = kExitCancelled;
        EndDialog(window, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

bool ShowAgreementPage(HWND owner) {
  LPCSTR page = IsAgreement() ? MAKEINTRESOURCEA(kDlgAgreement) : kDlgInformation;
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), page, owner, AgreementDialogProc, 0);
  // A page that could not be shown was not accepted either.
  if (result != IDOK) AbortInstall = 1;
  return result == IDOK;
}
