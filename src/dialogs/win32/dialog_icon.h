// The program's icon (resource 101), loaded once when the program starts.
#pragma once
#include <windows.h>

extern HICON DialogIcon;
