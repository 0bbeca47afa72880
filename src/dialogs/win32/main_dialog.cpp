#include "dialogs/win32/main_dialog.h"

#include "dialogs/win32/agreement_page.h"
#include "startup/settings.h"
#include "startup/startup_state.h"

// Until the wizard's page exists, the installer shows what comes before it:
// the agreement or information page, when the package has one and the user
// is there to read it.
void RunMainDialog(HWND owner) {
  if (!AutoMode && !Settings.AgreementText.Empty()) ShowAgreementPage(owner);
}
