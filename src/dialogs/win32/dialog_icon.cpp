/*
 * Loads the setup icon during static initialization, before main runs; null if loading fails.
 */
#include "dialogs/win32/dialog_icon.h"

#include "common/resource_ids.h"

HICON DialogIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconSetup));
