// The agreement page (dialog 133) and the information page (dialog "Info")
// that the wizard shows before its own page. One dialog procedure serves both.
#pragma once
#include <windows.h>

INT_PTR CALLBACK AgreementDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

enum PageAnswer { PageAccepted, PageDeclined, PageNotShown };

// Shows the page that AgreementMode chooses, owned by `owner`: accepted
// (agreement) or went on (information), declined (the installation ends as
// cancelled), or the page could not be shown (it ends too).
PageAnswer ShowAgreementPage(HWND owner);
