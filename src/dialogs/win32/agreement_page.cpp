#include "dialogs/win32/agreement_page.h"

#include "common/resource_ids.h"
#include "dialogs/win32/dialog_icon.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/painting.h"
#include "platform/win32/ui_text.h"
#include "startup/settings.h"

// The page's texts in the string table, for the agreement and the information mode.
struct TPageTexts {
  u16 Caption;
  THeaderBand Band;
  TControlText Controls[3];  // the two buttons, then the agreement's question
  int ControlCount;
};
// The band's texts keep clear of the picture at its right end.
static const TPageTexts kAgreementTexts = {
    kStrAgreementTitle,
    {kStrAgreementTitle, kStrAgreementSubtitle, 54, 77, 70},
    {{kIdcOk, kStrYesButton}, {kIdcCancel, kStrNoButton}, {kIdcPageQuestion, kStrAgreementQuestion}},
    3};
static const TPageTexts kInfoTexts = {kStrInfoCaption,
                                      {kStrInfoTitle, kStrInfoSubtitle, 54, 77, 70},
                                      {{kIdcOk, kStrNextButton}, {kIdcCancel, kStrCancelButton}},
                                      2};

static bool IsAgreement() { return Settings.AgreementMode != 0; }
static const TPageTexts& PageTexts() { return IsAgreement() ? kAgreementTexts : kInfoTexts; }

static void OnInitDialog(HWND window) {
  const TPageTexts& texts = PageTexts();
  SetUpDialog(window, texts.Caption, texts.Controls, texts.ControlCount);
  SetUiItemText(window, kIdcPageText, ShownPackageText(Settings.AgreementText));
}

// The white header band with the page's title, subtitle and the program icon.
static void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (dc) {
    PaintHeaderBand(window, dc, PageTexts().Band, kNoArgument);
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
        EndDialog(window, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

PageAnswer ShowAgreementPage(HWND owner) {
  LPCSTR page = IsAgreement() ? MAKEINTRESOURCEA(kDlgAgreement) : kDlgInformation;
  INT_PTR result = RunDialog(page, owner, AgreementDialogProc, 0);
  if (result == IDOK) return PageAccepted;
  // A page that could not be shown was not accepted either.
  return result == IDCANCEL ? PageDeclined : PageNotShown;
}
