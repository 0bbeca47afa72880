#include "dialogs/win32/main_dialog.h"

#include "dialogs/win32/agreement_page.h"
#include "startup/settings.h"

// Until the wizard's page exists, the installer shows what comes before it:
// the agreement or information page, when the package has one.
void RunMainDialog(HWND owner) {
  if (!Settings.AgreementText.Empty()) ShowAgreementPage(owner);
}
