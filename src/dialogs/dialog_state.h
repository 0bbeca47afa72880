// State the installer's dialogs share with the portable core: the destination
// folder and the answers the extraction reads back.
#pragma once
#include "common/types.h"

// Destination folder chosen in the wizard, at most 255 characters.
extern char DestDir[256];
