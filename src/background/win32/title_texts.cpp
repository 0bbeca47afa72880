#include "background/win32/title_texts.h"

// The titles come with their fonts and shadows; until then the image has none.
RECT DrawTitle(HDC, const RECT&) {
  RECT none = {0, 0, 0, 0};
  return none;
}

void DrawBanner(HDC, const RECT&) {}
