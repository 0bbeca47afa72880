/*
 * Shows the uninstaller's confirmation, messages, progress and final report, using string-table
 * texts in the logged language. NameCodePage stays 0, the system's code page, until
 * UseLoggedLanguage sets it; ShownName uses it for the product name, while paths always use the
 * system's code page. RunWithProgressDialog drives RunRemovalPlan with a modeless dialog on the
 * same thread and pumps messages after each step. ShowReport then lists each failed, scheduled,
 * non-empty or misplaced step and each kept item.
 */
#include <windows.h>
#include <commctrl.h>

#include <stdlib.h>

#include "common/language.h"
#include "platform/win32/ui_text.h"
#include "uninstall/resources/uninstall_ids.h"
#include "uninstall/win32/uninstall_win32.h"

namespace {

// The code page of the product name; 0: the system's.
u32 NameCodePage;

Text LoadText(u32 id) { return LoadUiText(id); }

Text ShownPath(const Text& path) { return Utf8FromCodePage(path, 0); }

// The string-table text with up to two "%s" filled in.
Text FormatText(u32 id, const Text& a, const Text& b = Text()) {
  Text pattern = LoadText(id);
  Text out;
  const Text* args[] = {&a, &b};
  i32 used = 0;
  for (i32 i = 0; i < pattern.Length(); i++) {
    // A % not followed by s, or a third %s, is copied unchanged; for example, "Remove %s?" with a
    // = "Foo" gives "Remove Foo?".
    if (pattern[i] == '%' && i + 1 < pattern.Length() && pattern[i + 1] == 's' && used < 2) {
      out += *args[used++];
      i++;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

Text ShownName(const Text& productName) {
  return productName.Empty() ? LoadText(IDS_UN_NO_NAME) : Utf8FromCodePage(productName, NameCodePage);
}

void AddLine(Text& report, u32 id, const Text& what) { report += FormatText(id, ShownPath(what)) + "\r\n"; }


void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The dialog has no controls to handle; returning TRUE for WM_INITDIALOG lets the system set the
// default focus.
INT_PTR CALLBACK ProgressProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void ShowProgress(i32 done, i32 total, const RemovalStep& step, void* context) {
  HWND dialog = (HWND)context;
  // Percent of steps done; for example, 3 of 12 gives 25. The closing call, with done equal to
  // total, fills the bar and leaves the last path shown.
  SendDlgItemMessageA(dialog, IDC_UN_BAR, PBM_SETPOS, total ? (WPARAM)(done * 100 / total) : 0, 0);
  if (done < total) SetUiItemText(dialog, IDC_UN_PATH, ShownPath(step.Path));
  PumpMessages();
}

// The report dialog's procedure receives only the heading through lParam, so the body is passed
// here. It points at ShowReport's local text and is read only during WM_INITDIALOG.
const Text* ReportBody;

INT_PTR CALLBACK ReportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetUiWindowText(dialog, LoadText(IDS_UN_CAPTION));
      SetUiItemText(dialog, IDC_UN_HEAD, *(const Text*)lParam);
      SetUiItemText(dialog, IDC_UN_LIST, *ReportBody);
      SetUiItemText(dialog, IDOK, LoadText(IDS_UN_OK));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDOK);
      return TRUE;
  }
  return FALSE;
}

// A message box of the uninstaller: its caption, the text as given (UTF-8).
int Ask(const Text& text, UINT type) {
  return UiMessageBox(nullptr, text, LoadText(IDS_UN_CAPTION), type | MB_SETFOREGROUND);
}

}  // namespace

void UseLoggedLanguage(const Text& language, const Text& codePage) {
  u8 stored = kLanguageAuto;
  if (LanguageFromName(language.c_str(), stored)) ChooseUiLanguage(stored);
  // A code page that is not a number gives 0, the system's; an unknown language name leaves the UI
  // language unchanged.
  NameCodePage = (u32)atoi(codePage.c_str());
}

bool ConfirmRemoval(const Text& productName) {
  return Ask(FormatText(IDS_UN_CONFIRM, ShownName(productName)), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void ShowMessage(u32 textId, const Text& a, const Text& b, bool warning) {
  Ask(FormatText(textId, ShownPath(a), ShownPath(b)), (warning ? MB_ICONWARNING : MB_ICONINFORMATION) | MB_OK);
}

void RunWithProgressDialog(TRemovalRun& run) {
  HWND dialog = OpenUiDialog(MAKEINTRESOURCEA(IDD_UN_PROGRESS), nullptr, ProgressProc, 0);
  if (dialog) {
    SetUiWindowText(dialog, LoadText(IDS_UN_CAPTION));
    SetUiItemText(dialog, IDC_UN_STATUS, LoadText(IDS_UN_REMOVING));
    SendDlgItemMessageA(dialog, IDC_UN_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    ShowWindow(dialog, SW_SHOW);
    PumpMessages();
  }
  RunRemovalPlan(run, dialog ? ShowProgress : nullptr, dialog);
  if (dialog) DestroyWindow(dialog);
}

Text ReportText(const TRemovalRun& run) {
  const TRemovalPlan& plan = *run.Plan;
  Text report;
  for (i32 i = 0; i < plan.Steps.Count(); i++) {
    const Text& path = plan.Steps[i].Path;
    if (run.Outcomes[i] == OutcomeFailed) AddLine(report, IDS_UN_FAILED, path);
    if (run.Outcomes[i] == OutcomeScheduled) AddLine(report, IDS_UN_AT_RESTART, path);
    if (run.Outcomes[i] == OutcomeNotEmpty) AddLine(report, IDS_UN_NOT_EMPTY, path);
    if (run.Outcomes[i] == OutcomeElsewhere) AddLine(report, IDS_UN_OUTSIDE, path);
  }
  // Indexed by KeepReason in its declared order, so existing and replaced items share one text.
  static const u32 kKeptTexts[] = {IDS_UN_KEPT_EXISTING, IDS_UN_KEPT_EXISTING, IDS_UN_UNKNOWN_MARK, IDS_UN_OUTSIDE,
                                   IDS_UN_BAD_ENTRY,     IDS_UN_NOT_WRITTEN};
  for (i32 i = 0; i < plan.Kept.Count(); i++) AddLine(report, kKeptTexts[plan.Kept[i].Reason], plan.Kept[i].What);
  return report;
}

void ShowReport(const TRemovalRun& run) {
  Text report = ReportText(run);
  if (report.Empty()) {
    Ask(FormatText(IDS_UN_DONE, ShownName(run.Plan->ProductName)), MB_ICONINFORMATION | MB_OK);
    return;
  }
  // Every scheduled step adds a line, so a needed restart always reaches this branch and its note.
  if (run.RestartNeeded) report = LoadText(IDS_UN_RESTART_NOTE) + "\r\n\r\n" + report;
  Text head = LoadText(IDS_UN_REPORT_HEAD);
  ReportBody = &report;
  RunUiDialog(MAKEINTRESOURCEA(IDD_UN_REPORT), nullptr, ReportProc, (LPARAM)&head);
}
