// The agreement page (dialog 133) and the information page (dialog "Info")
// that the wizard shows before its own page. One dialog procedure serves both.
#pragma once
#include <windows.h>

INT_PTR CALLBACK AgreementDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the page that AgreementMode chooses, owned by `owner`, and returns true
// when the user accepted (agreement) or went on (information). Otherwise
// AbortInstall is set and the installation must end.
bool ShowAgreementPage(HWND owner);
