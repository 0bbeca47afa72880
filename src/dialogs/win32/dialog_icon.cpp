#include "dialogs/win32/dialog_icon.h"

HICON DialogIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
