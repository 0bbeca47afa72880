#include "postinstall/win32/post_install_steps.h"

// Placeholder: this step does nothing yet.
void RegisterUninstall() {}
