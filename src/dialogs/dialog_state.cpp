#include "dialogs/dialog_state.h"

char DestDir[256];
u8 AbortInstall;
