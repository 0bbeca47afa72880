// State the installer's dialogs share with the portable core: the destination
// folder and the answers the extraction reads back.
#pragma once
#include "common/types.h"

// Destination folder chosen in the wizard, at most 255 characters.
extern char DestDir[256];

// The user declined or cancelled: set by the wizard, the agreement page and the
// progress dialog, read when each of them returns.
extern u8 AbortInstall;
