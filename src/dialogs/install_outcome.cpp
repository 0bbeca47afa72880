/*
 * The exit code starts as failed, so any early end reports failure.
 */
#include "dialogs/install_outcome.h"

i32 InstallExitCode = kExitFailed;
u8 EndWizardRequested;
