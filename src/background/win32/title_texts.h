// The title and the banner line written into the background image.
#pragma once
#include <windows.h>

// Draws the title into the client rectangle and returns the rectangle it covers,
// shadow included (the title's transition effect reveals exactly that).
RECT DrawTitle(HDC dc, const RECT& client);
// Draws the banner line at the bottom right when the settings ask for it.
void DrawBanner(HDC dc, const RECT& client);
